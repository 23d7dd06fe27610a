#pragma once
// Record of the remote key "InGameCashRewardData": the in-match cash pickups.
#include "platform/engine/Json.h"

struct InGameCashRewardData {
  int MaxSpawn = 0;  // not read
  float SpawnInterval = 0;
  float MinRewardAmount = 0;
  float MaxRewardAmount = 0;  // not read

  // Pickups a match of that length allows: its time over the interval, truncated. No interval, no pickups.
  int GetMaxRewardCount(float totalGameTime) const;
  // Elapsed match second at which pickup `index` (from 0) is due, in single precision.
  float GetRewardTime(int index) const;

  GAME_JSON_RECORD(InGameCashRewardData, MaxSpawn, SpawnInterval, MinRewardAmount, MaxRewardAmount)
};
