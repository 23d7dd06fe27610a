#pragma once
// Co-op coin reward per wave: predefined amounts up to a level, then a step increase.
#include <vector>

#include "platform/engine/Json.h"

struct PredefinedWaveRewardData {
  int UntilLevel = 0;
  int Amount = 0;

  GAME_JSON_RECORD(PredefinedWaveRewardData, UntilLevel, Amount)
};

struct WavesRewardData {
  std::vector<PredefinedWaveRewardData> PredefefinedWaveRewards;  // in rising UntilLevel
  int IncreseAmount = 0;
  int IncreaseInterval = 0;

  int GetReward(int wave) const;

  GAME_JSON_RECORD(WavesRewardData, PredefefinedWaveRewards, IncreseAmount, IncreaseInterval)
};
