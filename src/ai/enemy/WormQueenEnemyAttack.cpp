/*
 * Makes the queen's double attack: a plain missile first, then a worm. Attack fixes the worm's
 * point at once and starts a coroutine that does the rest in two timed steps. The worm count links
 * this class to its worms: it rises here, and a worm lowers it through WormDestroyed when its
 * dying ends.
 */
#include "ai/enemy/WormQueenEnemyAttack.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAttackAim.h"
#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/IEnemyAttackMissile.h"
#include "ai/enemy/IEnemyTargetSource.h"
#include "common/BetterWaitForSeconds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void WormQueenEnemyAttack::Spawned() { _relatedEnemy = GetGameObject().GetComponent<EnemyAI>(); }

namespace {
engine::Transform* TargetOf(EnemyAI& queen) {
  IEnemyTargetSource* source = queen.TargetSource();
  return source ? source->CurrentTarget() : nullptr;
}
}  // namespace

void WormQueenEnemyAttack::Attack() {
  EnemyAI* queen = _relatedEnemy.Get();
  if (!queen) return;
  const engine::Vector3 self = GetTransform().GetPosition();
  if (engine::Transform* target = TargetOf(*queen)) {
    const float r = engine::Random::Range(0.4f, 0.8f);
    // With the queen at x = 0, the hero at x = 10 and r = 0.5, the worm goes to x = 5.
    _targetPosition = self + (target->GetPosition() - self) * r;
  } else {
    _targetPosition = EnemyAttackAim::AimPoint(*queen, _missileRange);
  }
  StartCoroutine(AttackRoutine());
}

engine::Routine WormQueenEnemyAttack::AttackRoutine() {
  co_await BetterWaitForSeconds::Wait(0.05f);
  EnemyAI* queen = _relatedEnemy.Get();
  if (!queen || !Object() || !Object()->IsValid() || !Runner()) co_return;
  engine::Transform* target = TargetOf(*queen);
  // Read again after the wait, so the missile follows a hero who moved while the worm's point
  // stays put.
  _playerTargetPosition = target ? target->GetPosition() : EnemyAttackAim::AimPoint(*queen, _missileRange);
  net::NetworkObject* missile =
      EnemySpawner::Spawn(Runner(), _attackMissileBasic, GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0},
                          engine::Quaternion::Identity(), Object()->InputAuthority());
  if (missile) {
    EnemyAI::OnEnemyMissileFired.Raise(queen);
    if (auto* fire = missile->GetGameObject().GetComponent<IEnemyAttackMissile>())
      fire->Fire(Object(), _playerTargetPosition + engine::Vector3{0, 0.5f, 0});
  }
  // Together with the first 0.05 s this makes half a second.
  co_await BetterWaitForSeconds::Wait(0.45f);
  if (!Object() || !Object()->IsValid() || !HasStateAuthority() || !Runner()) co_return;
  // Counts 0 and 1 pass, which gives the limit of two.
  if (_currentWormCount > 1) co_return;
  ++_currentWormCount;
  net::NetworkObject* worm = EnemySpawner::Spawn(Runner(), _attackMissile, _targetPosition,
                                                 engine::Quaternion::Identity(), Object()->InputAuthority());
  if (!worm) {
    // Gives the slot back, since no worm exists that could do so later.
    --_currentWormCount;
    co_return;
  }
  if (auto* fire = worm->GetGameObject().GetComponent<IEnemyAttackMissile>()) fire->Fire(Object(), _targetPosition);
}
