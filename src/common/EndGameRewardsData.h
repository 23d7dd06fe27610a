#pragma once
// End-of-match rewards of one tier: one bundle per final rank, from a number of played matches on.
#include <vector>

#include "common/SingleRewardContent.h"

struct EndGameRewardsData {
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  std::vector<SingleRewardContent> EndGameRewards;  // indexed by the 0-based final rank
  int StartGameCount = 0;

  GAME_JSON_RECORD(EndGameRewardsData, GameMode, EndGameRewards, StartGameCount)
};
