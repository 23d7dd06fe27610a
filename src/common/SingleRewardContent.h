#pragma once
// A named reward bundle. Random boxes (RegularBox .. GameEndBox) are rolled anew at every grant.
#include <string>
#include <vector>

#include "common/SingleReward.h"

struct SingleRewardContent {
  std::vector<SingleReward> Reward;
  std::string Name;  // localisation key of the bundle or box
  Enums::RewardContentType RewardContentType = Enums::RewardContentType::Single;

  GAME_JSON_RECORD(SingleRewardContent, Reward, Name, RewardContentType)
};
