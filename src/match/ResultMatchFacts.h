#pragma once
// What the result panels read of the mode managers and spawners of the match (co-op waves, the
// survive earnings, the mini bosses, the survive spawn area). The match fills these readers at
// start-up; while one is empty the panels read a match without that part (wave 0, no earnings, no
// boss, no spawn area). Reset() empties them (tests).
#include <functional>
#include <optional>

#include "common/Enums.h"
#include "platform/engine/Event.h"

// The boss on the map as the bounty share reads it.
struct BossLifeFacts {
  int CurrentLife = 0;
  int MaxLife = 0;
};

// The mini-boss spawner as the early-game test reads it.
struct MiniBossFacts {
  int CurrentSpawnedBossIndex = 0;
  bool IsActiveMiniBoss = false;
};

class ResultMatchFacts {
 public:
  // A co-op wave started (the co-op manager raises it).
  static inline engine::Event<> OnNextWave;
  // The co-op wave (0-based).
  static inline std::function<int()> CoopCurrentWave;
  // The survive / bounty earnings of a reward type.
  static inline std::function<int(Enums::RewardType)> SurviveEarnings;
  // The mini-boss spawner of the scene; none without one.
  static inline std::function<std::optional<MiniBossFacts>()> MiniBoss;
  // The boss on the map; none when no boss is there.
  static inline std::function<std::optional<BossLifeFacts>()> BossInMap;
  // The current wave of the scene's survivor spawn area; none without one.
  static inline std::function<std::optional<int>()> SurvivorSpawnAreaWave;
  // The current wave of the scene's enemy spawn area (0 without one).
  static inline std::function<int()> EnemySpawnAreaWave;

  static int CoopWave() { return CoopCurrentWave ? CoopCurrentWave() : 0; }
  static int Earnings(Enums::RewardType type) { return SurviveEarnings ? SurviveEarnings(type) : 0; }
  static std::optional<MiniBossFacts> MiniBossState() { return MiniBoss ? MiniBoss() : std::nullopt; }
  static std::optional<BossLifeFacts> Boss() { return BossInMap ? BossInMap() : std::nullopt; }
  static std::optional<int> SurvivorWave() { return SurvivorSpawnAreaWave ? SurvivorSpawnAreaWave() : std::nullopt; }
  static int EnemyWave() { return EnemySpawnAreaWave ? EnemySpawnAreaWave() : 0; }

  static void Reset() {
    CoopCurrentWave = nullptr;
    SurviveEarnings = nullptr;
    MiniBoss = nullptr;
    BossInMap = nullptr;
    SurvivorSpawnAreaWave = nullptr;
    EnemySpawnAreaWave = nullptr;
  }
};
