#pragma once
// The try scenes' area: it places its wave once at the start; its points (type TryMode) replace
// every killed enemy, so the set stays whole.
#include "match/spawning/EnemySpawnAreaBase.h"

class TryEnemySpawnArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "TryEnemySpawnArea"; }
  void SpawnInitialWave() { SpawnAllEnemies(); }

  void GameStarted() override;
};
