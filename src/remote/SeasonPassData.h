#pragma once
// Record of the remote keys "SeasonPassData" (free track) and "SeasonPassPremiumData": one path per season.
#include <vector>

#include "platform/engine/Json.h"
#include "remote/RewardPath.h"

struct SeasonPassData {
  std::vector<RewardPath> SeasonData;

  GAME_JSON_RECORD(SeasonPassData, SeasonData)
};
