#pragma once
// Record of the remote key "WheelDatas": the settings of every reward wheel but the piggy wheel.
#include <vector>

#include "platform/engine/Json.h"
#include "remote/WheelSettings.h"

// One wheel; each slice's reward is a value (a multiplier for the Grom wheel).
struct SingleWheelData : WheelSettings<int> {
  GAME_JSON_RECORD(SingleWheelData, WheelType, WheelRewards, Probabilities, ManuelGainRewardIndexes, RotateSecond,
                   RotateCount, CloseButtonDelay)
};

struct WheelData {
  std::vector<SingleWheelData> Data;

  GAME_JSON_RECORD(WheelData, Data)
};
