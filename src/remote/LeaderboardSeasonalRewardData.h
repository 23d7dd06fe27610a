#pragma once
// Record of the remote key "LeaderboardSeasonalRewardData": the leaderboard's season rewards by rank band.
#include <vector>

#include "common/SingleRewardContent.h"
#include "platform/engine/Json.h"

struct SingleSeasonalLeaderboardData {
  SingleRewardContent RewardContent;
  int MinRank = 0;
  int MaxRank = 0;

  GAME_JSON_RECORD(SingleSeasonalLeaderboardData, RewardContent, MinRank, MaxRank)
};

struct LeaderboardSeasonalRewardData {
  std::vector<SingleSeasonalLeaderboardData> LeaderboardSeasonalRewards;

  GAME_JSON_RECORD(LeaderboardSeasonalRewardData, LeaderboardSeasonalRewards)
};
