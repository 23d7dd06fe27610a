/*
 * Steers an enemy's path agent for the states and for networked calls. A target comes in through
 * RPC_SetTarget or straight through UpdateTarget, and both end in the same destination, flag and
 * may-move switch. Spawned stores the data's speed in _enemyDefaultSpeed, which slowing and
 * normalizing later build on, so Awake must have found the enemy and the agent by then. The fall
 * check runs from the network tick and again from the agent's path-search event.
 */
#include "ai/enemy/EnemyAIMovementController.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Rpc.h"

void EnemyAIMovementController::Awake() {
  RelatedEnemy = GetGameObject().GetComponent<EnemyAI>();
  AI = GetGameObject().GetComponent<nav::NavAgent>();
}

void EnemyAIMovementController::OnEnable() {
  _subscriptions += IEnemyMatchRules::OnMatchPaused.Subscribe(this, [this](bool paused) { GamePaused(paused); });
}

void EnemyAIMovementController::OnDisable() { _subscriptions.Clear(); }

float EnemyAIMovementController::GetEnemySpeed() const {
  EnemyAI* enemy = RelatedEnemy.Get();
  return enemy ? enemy->EnemyData().EnemyMoveSpeed : 0.0f;
}

void EnemyAIMovementController::Spawned() {
  _enemyDefaultSpeed = GetEnemySpeed();
  if (nav::NavAgent* agent = AI.Get()) {
    agent->SetMaxSpeed(_enemyDefaultSpeed);
    _pathSearch = agent->OnBeforePathSearch.Subscribe(this, [this] { CheckIfPlayerFallDown(); });
  }
}

void EnemyAIMovementController::Despawned(net::NetworkRunner*, bool) {
  _pathSearch = {};
  if (nav::NavAgent* agent = AI.Get()) agent->ClearDestination();
}

void EnemyAIMovementController::RPC_SetTarget(engine::Vector3 pos) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetTarget, pos)) return;
  UpdateTarget(pos);
}

void EnemyAIMovementController::UpdateTarget(const engine::Vector3& pos) {
  // Takes only x and z from the caller and keeps the enemy's own height: standing at y 2 and sent
  // to (10, 7, 4), it stores (10, 2, 4).
  const engine::Vector3 dest{pos.x, GetTransform().GetPosition().y, pos.z};
  DestPosition = dest;
  IsDestTargetActive = true;
  if (nav::NavAgent* agent = AI.Get()) {
    agent->SetDestination(dest);
    agent->SetCanMove(true);
  }
}

void EnemyAIMovementController::RPC_ResetTarget() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_ResetTarget)) return;
  IsDestTargetActive = false;
  if (nav::NavAgent* agent = AI.Get()) agent->SetCanMove(false);
}

void EnemyAIMovementController::RPC_EnemySlowed() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemySlowed)) return;
  // Computed from the stored default, not from the current speed, so repeated slows don't add up:
  // a default of 4 gives 2 each time.
  if (nav::NavAgent* agent = AI.Get()) agent->SetMaxSpeed(_enemyDefaultSpeed * 0.5f);
}

void EnemyAIMovementController::RPC_EnemyNormalized() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyNormalized)) return;
  if (nav::NavAgent* agent = AI.Get()) agent->SetMaxSpeed(_enemyDefaultSpeed);
}

void EnemyAIMovementController::GamePaused(bool isPaused) {
  if (nav::NavAgent* agent = AI.Get()) agent->SetCanMove(!isPaused);
}

void EnemyAIMovementController::FixedUpdateNetwork() { CheckIfPlayerFallDown(); }

void EnemyAIMovementController::CheckIfPlayerFallDown() {
  if (!HasStateAuthority()) return;
  EnemyAI* enemy = RelatedEnemy.Get();
  // Exactly -5 still counts as on the map; without a home area the enemy stays where it is.
  if (!enemy || GetTransform().GetPosition().y >= -5) return;
  if (IEnemySpawnPoint* home = enemy->GetRelatedArea())
    GetTransform().SetPosition(home->SpawnPointTransform().GetPosition());
}
