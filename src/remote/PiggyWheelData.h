#pragma once
// Record of the remote key "PiggyWheelData": the piggy wheel, one item kind per slice.
#include "platform/engine/Json.h"
#include "remote/PiggyBankInventoryType.h"
#include "remote/WheelSettings.h"

struct PiggyWheelData : WheelSettings<PiggyBankInventoryType> {
  GAME_JSON_RECORD(PiggyWheelData, WheelType, WheelRewards, Probabilities, ManuelGainRewardIndexes, RotateSecond,
                   RotateCount, CloseButtonDelay)
};
