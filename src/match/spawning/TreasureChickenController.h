#pragma once
// Places the treasure chicken, a patrolling treasure enemy, on every second survive wave (an even
// wave index above 0), at most three times a match, at one of the map's treasure points. Outside
// tutorials the chicken is given 15 s of patrol before it runs off; its reward is the enemy's own.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAIStateMachine;

class TreasureChickenController : public net::NetworkBehaviour, public engine::Singleton<TreasureChickenController> {
 public:
  // Raised with the chicken's transform when it is placed, before it is set up.
  static inline engine::Event<engine::Transform*> OnChickenSpawned;
  static inline engine::Event<> OnChichkenDead;

  std::string _spawnAreaWaves;
  float ChickenPatrolSeconds = 15;

  void ApplyTemplate(const std::string& templateName);
  void SetSpawnPositions(std::vector<engine::Vector3> points) { _spawnPositions = std::move(points); }

  void NextWaveStarted(int waveIndex);
  void SpawnChicken();
  void ChickenSpawned(engine::Transform* obj);
  void ChichkenDead();

  int TotalSpawnedCount() const { return _totalSpawnedCount; }
  bool IsActiveChicken() const { return _isActiveChicken; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  std::string ChickenTemplate() const;

  engine::Ref<EnemyAIStateMachine> _currentChicken;
  std::vector<engine::Vector3> _spawnPositions;
  bool _isActive = false;
  bool _isActiveChicken = false;
  int _totalSpawnedCount = 0;
  engine::Subscriptions _subscriptions;
};
