#pragma once
// Record of the remote key "WheelDatas": the settings of every reward wheel but the piggy wheel.
#include <string>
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

  // Authoring aid: puts the record's JSON on the system clipboard and returns it. Defined only in
  // the developer build (src/devtools/developer), so nothing in a release build can call it.
  std::string CopyShopContentJSON() const;

  GAME_JSON_RECORD(WheelData, Data)
};
