#include "remote/InGameCashRewardData.h"

#include <cmath>

#include "platform/engine/Numbers.h"

int InGameCashRewardData::GetMaxRewardCount(float totalGameTime) const {
  // The interval is a divisor from outside: zero, negative or not a number schedules nothing.
  if (!(SpawnInterval > 0) || !std::isfinite(SpawnInterval) || !(totalGameTime > 0)) return 0;
  float count = totalGameTime / SpawnInterval;  // single precision, as the schedule counts
  return engine::TruncToInt(count);
}

float InGameCashRewardData::GetRewardTime(int index) const { return SpawnInterval * static_cast<float>(index + 1); }
