#pragma once
// The spawn position an enemy belongs to (the spawning code implements it): told when its enemy is
// gone, and the place a fallen enemy is put back at.
#include "platform/engine/Transform.h"

class IEnemySpawnPoint {
 public:
  virtual ~IEnemySpawnPoint() = default;
  virtual engine::Transform& SpawnPointTransform() = 0;
  virtual void RPC_EnemyKilled() = 0;
};
