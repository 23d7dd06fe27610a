#pragma once
// The co-op area: it places its whole wave at the start and, once all its enemies are dead, moves
// to its next wave and tells the enemy controller, which ends the co-op wave when every area is
// clear. The next wave comes from the controller, not from the area.
#include "match/spawning/EnemySpawnAreaBase.h"

class ClearAllAreasEnemySpawnArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "ClearAllAreasEnemySpawnArea"; }
  void SpawnInitialWave() { SpawnAllEnemies(); }

  void GameStarted() override;
  void AllEnemiesKilledInArea() override;
};
