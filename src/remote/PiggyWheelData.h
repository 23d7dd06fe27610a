#pragma once
// Record of the remote key "PiggyWheelData": the piggy wheel, one item kind per slice.
#include <string>

#include "platform/engine/Json.h"
#include "remote/PiggyBankInventoryType.h"
#include "remote/WheelSettings.h"

struct PiggyWheelData : WheelSettings<PiggyBankInventoryType> {
  // Authoring aid: puts the record's JSON on the system clipboard and returns it. Defined only in
  // the developer build (src/devtools/developer), so nothing in a release build can call it.
  std::string CopyShopContentJSON() const;

  GAME_JSON_RECORD(PiggyWheelData, WheelType, WheelRewards, Probabilities, ManuelGainRewardIndexes, RotateSecond,
                   RotateCount, CloseButtonDelay)
};
