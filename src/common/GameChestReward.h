#pragma once
// Predefined end-of-match chests; entry 0 is the first chest ever offered.
#include <string>
#include <vector>

#include "common/SingleRewardContent.h"

struct GameChestReward {
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  std::string RewardJson;  // not read by the game
  std::vector<SingleRewardContent> Rewards;

  GAME_JSON_RECORD(GameChestReward, GameMode, RewardJson, Rewards)
};
