#pragma once
// The enemy's only way to move: destination, may-move switch and speed of its path agent; a slow
// halves the speed, a pause stops the agent, a fall off the map puts it back at its spawn position.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class EnemyAI;

class EnemyAIMovementController : public net::NetworkBehaviour {
 public:
  engine::Ref<EnemyAI> RelatedEnemy;
  engine::Vector3 DestPosition{};
  net::Networked<bool> IsDestTargetActive{this, false};
  engine::Ref<nav::NavAgent> AI;

  void RPC_SetTarget(engine::Vector3 pos);
  void UpdateTarget(const engine::Vector3& pos);
  void RPC_ResetTarget();
  void RPC_EnemySlowed();
  void RPC_EnemyNormalized();
  float GetEnemySpeed() const;
  float DefaultSpeed() const { return _enemyDefaultSpeed; }
  void GamePaused(bool isPaused);
  void CheckIfPlayerFallDown();

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override { DestPosition = {}; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  net::Networked<float> _enemyDefaultSpeed{this, 0.0f};
  engine::Subscriptions _subscriptions;
  engine::Subscription _pathSearch;
};
