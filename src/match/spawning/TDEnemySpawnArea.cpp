#include "match/spawning/TDEnemySpawnArea.h"

#include "common/BetterWaitForSeconds.h"

void TDEnemySpawnArea::GameStarted() {
  IsActive = true;
  StartCoroutine(BeginSpawningWave());
}

void TDEnemySpawnArea::AllEnemiesKilledInArea() {
  IncreaseCurrentWave();
  StartCoroutine(BeginSpawningWave());
}

engine::Routine TDEnemySpawnArea::BeginSpawningWave() {
  const SingleWaveData* current = CurrentWaveData();
  if (!current) co_return;
  // The wave as it was when the release began: a wave advance meanwhile starts a release of its own.
  const std::vector<SingleWaveEnemyData> entries = current->WaveEnemies;
  for (const SingleWaveEnemyData& entry : entries)
    for (int k = 0; k < entry.MaxCountOnWave; ++k) {
      SpawnEnemy(entry.EnemyData);
      co_await BetterWaitForSeconds::Wait(_enemySpawnInterval);
    }
}
