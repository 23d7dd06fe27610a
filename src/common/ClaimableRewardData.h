#pragma once
// How one reward kind looks in reward and shop panels.
#include <string>

#include "common/Enums.h"

struct ClaimableRewardData {
  std::string Name;  // localisation key
  std::string RewardImage;
  Enums::RewardType RewardType = Enums::RewardType::Gold;
  int RewardID = 0;

  GAME_JSON_RECORD(ClaimableRewardData, Name, RewardImage, RewardType, RewardID)
};
