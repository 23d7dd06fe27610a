#pragma once
// Record of the remote key "InGameMiniBossData": the mini-boss schedule per map and the boss prices.
#include <optional>
#include <vector>

#include "platform/engine/Json.h"

// One map's schedule. The three lists are indexed by boss; they come from outside, so every read is checked.
struct SingleMatchBossRemoteData {
  int MapId = 0;
  int TotalBoss = 0;
  std::vector<int> BossTime;
  std::vector<int> BossHps;
  std::vector<float> BossRewards;

  // The bosses that can be scheduled: TotalBoss, but never more than BossTime holds.
  int GetScheduledBossCount() const;
  // The match second at which boss `index` spawns; nothing when it has no time.
  std::optional<int> GetBossTime(int index) const;
  // Health of boss `index`, or the fallback (the enemy's own design health) when the list has none.
  int GetBossHp(int index, int fallback) const;
  // Dollars paid for boss `index`; 0 when the list has none.
  float GetBossReward(int index) const;

  GAME_JSON_RECORD(SingleMatchBossRemoteData, MapId, TotalBoss, BossTime, BossHps, BossRewards)
};

struct InGameMiniBossData {
  std::vector<SingleMatchBossRemoteData> MiniBossData;
  float TutorialBossPrice = 0;
  float FirstBossPrice = 0;
  float TreasurePiggyPrice = 0;

  // The first schedule of the map; an all-zero schedule (no bosses) when there is none.
  SingleMatchBossRemoteData GetMapData(int mapId) const;

  GAME_JSON_RECORD(InGameMiniBossData, MiniBossData, TutorialBossPrice, FirstBossPrice, TreasurePiggyPrice)
};
