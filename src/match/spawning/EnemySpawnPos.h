#pragma once
// One spawn point of a spawn area: it places one enemy at a time, normally behind the 2-s spawning
// effect, and reports the death of its enemy back to the area. A point without an area (the
// treasure spawner's) places at level 0 and reports nowhere.
#include <functional>
#include <string>
#include <vector>

#include "ai/enemy/IEnemySpawnPoint.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class EnemyAI;
class EnemySpawnAreaBase;

class EnemySpawnPos : public net::NetworkBehaviour, public IEnemySpawnPoint {
 public:
  static constexpr float SpawnEffectDelay = 2.0f;
  static constexpr float SpawnScatter = 0.35f;

  void Init(EnemySpawnAreaBase* relatedArea);
  bool IsOccupied() const { return _isOccupied; }
  EnemySpawnAreaBase* RelatedArea() const { return _relatedArea.Get(); }

  // Places one enemy of template `enemyPrefab` here: behind the effect when `withEffect`, else at
  // once (nothing while the area is inactive). `onEnemySpawned` gets the new enemy's transform
  // before the enemy is initialised.
  void SpawnEnemyInArea(const std::string& enemyPrefab, bool withEffect,
                        const std::function<void(engine::Transform*)>& onEnemySpawned = nullptr);
  // The point's world position scattered by up to 0.35 on x and z, 0.51 above it.
  engine::Vector3 GetSpawnPos() const;

  // Spawns waiting behind their effect.
  int PendingSpawnCount() const { return static_cast<int>(_pending.size()); }
  // The match ended: spawns waiting behind their effect are dropped, each giving back the area's
  // count, and the point is free again.
  void DropPendingSpawns();

  EnemyAI* SpawnedEnemy() const { return _spawnedEnemyInArea.Get(); }
  const std::string& SpawnedEnemyPrefab() const { return _spawnedEnemyPrefab; }
  int TotalSpawnCountAtPos() const { return _totalSpawnCountAtPos; }

  // IEnemySpawnPoint.
  engine::Transform& SpawnPointTransform() override { return GetTransform(); }
  void RPC_EnemyKilled() override;

  void ResetState() override;

 private:
  engine::Routine SpawnBehindEffect(std::string enemyPrefab, uint64_t id);
  void SpawnEnemy(const std::string& enemyPrefab, const engine::Vector3& position,
                  const std::function<void(engine::Transform*)>& onEnemySpawned);
  void DestroyPreviousEnemy();
  bool AreaActive() const;

  engine::Ref<EnemyAI> _spawnedEnemyInArea;
  std::string _spawnedEnemyPrefab;
  bool _isOccupied = false;
  engine::Ref<EnemySpawnAreaBase> _relatedArea;
  net::Networked<int> _totalSpawnCountAtPos{this, 0};

  struct Pending {
    uint64_t Id = 0;
    engine::RoutineHandle Routine;
  };
  std::vector<Pending> _pending;
  uint64_t _nextPendingId = 1;
};
