/*
 * Picks random points near the hero and walks to them one after another, until an expiry set
 * through SetExpireTimer turns the next arrival into a despawn. Without that call the patrol goes
 * on picking points.
 */
#include "ai/enemy/EnemyAIPatrolState.h"

#include "ai/enemy/EnemyAIStateHelpers.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "platform/engine/Random.h"

void EnemyAIPatrolState::Reset() {
  _localPlayer = nullptr;
  _nextTargetPos = {};
  _willExpire = false;
  _checkExpire = false;
  _expireTimer = net::TickTimer::None();
  _expireCountdown = 0;
}

void EnemyAIPatrolState::SetExpireTimer(float expireDelay) {
  _checkExpire = true;
  _expireCountdown = expireDelay;
  _expireTimer = net::TickTimer::CreateFromSeconds(_stateMachine->Runner(), expireDelay);
}

bool EnemyAIPatrolState::CheckPlayersAround() {
  _stateMachine->SearchTargets(_stateMachine->DetectRange());
  return Utilities::GetClosesTransformInHits(_stateMachine->GetTransform(), _stateMachine->PlayersAround) != nullptr;
}

void EnemyAIPatrolState::Enter() {
  _localPlayer = EnemyMatchRules().LocalHero();
  PickPatrolPoint();
}

void EnemyAIPatrolState::PickPatrolPoint() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAIStateHelpers::Run(m);
  if (!m->HasStateAuthority()) return;
  // Without a local hero the enemy wanders around its own position. Each axis is drawn from -10 to
  // 10, so a point lies at most about 14 units from the centre.
  const engine::Vector3 centre =
      _localPlayer ? _localPlayer->PlayerTransform().GetPosition() : m->GetTransform().GetPosition();
  const float r1 = engine::Random::Range(-10.0f, 10.0f);
  const float r2 = engine::Random::Range(-10.0f, 10.0f);
  _nextTargetPos = centre + engine::Vector3{r1, 0, r2};
  if (EnemyAIMovementController* move = EnemyAIStateHelpers::Move(m)) move->UpdateTarget(_nextTargetPos);
}

void EnemyAIPatrolState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAIMovementController* move = EnemyAIStateHelpers::Move(m);
  if (!move) return;
  if (_checkExpire && _expireTimer.Expired(m->Runner())) {
    // Cleared so that the run-off target is set once; otherwise it would be moved 40 units ahead
    // again at each update and never be reached.
    _checkExpire = false;
    _willExpire = true;
    move->UpdateTarget(m->GetTransform().GetPosition() + engine::Vector3{40, 0, 0});
  }
  // Arrival means closer than 5 units, so an expired patroller despawns after about 35 of its 40
  // units.
  if (engine::Vector3::Distance(move->DestPosition, m->GetTransform().GetPosition()) < 5) {
    if (_willExpire) {
      if (net::NetworkRunner* runner = m->Runner()) runner->Despawn(m->Object());
    } else {
      PickPatrolPoint();
    }
  }
}
