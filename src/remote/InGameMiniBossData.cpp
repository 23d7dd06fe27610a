/*
 * Answers lookups in the mini-boss schedule, replacing a missing entry with an empty result, a
 * fallback or 0.
 */
#include "remote/InGameMiniBossData.h"

#include <algorithm>

namespace {
template <class T>
bool InRange(const std::vector<T>& list, int index) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return index >= 0 && static_cast<size_t>(index) < list.size();
}
}  // namespace

int SingleMatchBossRemoteData::GetScheduledBossCount() const {
  if (TotalBoss <= 0) return 0;
  // A TotalBoss of 5 with three times gives 3, so each counted boss has a time.
  return std::min(TotalBoss, static_cast<int>(BossTime.size()));
}

std::optional<int> SingleMatchBossRemoteData::GetBossTime(int index) const {
  if (!InRange(BossTime, index)) return std::nullopt;
  return BossTime[static_cast<size_t>(index)];
}

int SingleMatchBossRemoteData::GetBossHp(int index, int fallback) const {
  return InRange(BossHps, index) ? BossHps[static_cast<size_t>(index)] : fallback;
}

float SingleMatchBossRemoteData::GetBossReward(int index) const {
  return InRange(BossRewards, index) ? BossRewards[static_cast<size_t>(index)] : 0.0f;
}

SingleMatchBossRemoteData InGameMiniBossData::GetMapData(int mapId) const {
  for (auto& m : MiniBossData)
    if (m.MapId == mapId) return m;
  return {};
}
