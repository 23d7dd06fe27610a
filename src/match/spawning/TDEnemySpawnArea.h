#pragma once
// Releases its wave one enemy at a time at its first point, one every interval; the next wave
// starts when the area is clear (a release still running goes on beside it).
#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/engine/Routine.h"

class TDEnemySpawnArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "TDEnemySpawnArea"; }
  float EnemySpawnInterval() const { return _enemySpawnInterval; }

  void GameStarted() override;
  void AllEnemiesKilledInArea() override;

 private:
  engine::Routine BeginSpawningWave();

  float _enemySpawnInterval = 1.0f;
};
