#pragma once
// The spawn point of the mini-boss spawner: it places a boss behind the mini-boss effect after a
// delay, at its own position.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class EnemyAI;

class BossSpawnPos : public engine::Component {
 public:
  bool _willBlockSpawnArea = true;

  // Places the boss template `delay` game seconds after the effect; the boss is placed whether or
  // not the match still runs.
  void SpawnEnemyInAreae(const std::string& enemyPrefab, int bossIndex, float delay, bool initFromRemote);
  bool IsOccupied() const { return _isOccupied; }
  int TotalSpawnCount() const { return _totalSpawnCountAtPos; }
  EnemyAI* SpawnedEnemy() const { return _spawnedEnemyInArea.Get(); }

 private:
  engine::Routine SpawnWithDelay(float delay, bool initFromRemote);

  engine::Ref<EnemyAI> _spawnedEnemyInArea;
  std::string _spawnedEnemyPrefab;
  bool _isOccupied = false;
  int _currentBoss = 0;
  int _totalSpawnCountAtPos = 0;
};
