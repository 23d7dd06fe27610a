#pragma once
// One enemy kind in a wave. `Enemy` names the kind; the catalogue resolves it to `EnemyData` when the
// content is loaded (null when unset).
#include <optional>

#include "common/SingleEnemyData.h"

struct SingleWaveEnemyData {
  std::optional<Enums::EnemyName> Enemy;
  float SpawnRate = 0;     // the kind's share of spawns (cumulative roll)
  int MaxCountOnWave = 0;  // how many a survive or TD wave places

  const SingleEnemyData* EnemyData = nullptr;

  GAME_JSON_RECORD(SingleWaveEnemyData, Enemy, SpawnRate, MaxCountOnWave)
};
