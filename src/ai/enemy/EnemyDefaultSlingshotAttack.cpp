/*
 * Lobs one missile per Attack call, on the state authority only. Attack stores the aim point, and
 * Shoot waits, checks the enemy again, spawns the missile and hands it that point.
 */
#include "ai/enemy/EnemyDefaultSlingshotAttack.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAttackAim.h"
#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/IEnemyAttackMissile.h"
#include "common/BetterWaitForSeconds.h"
#include "platform/engine/GameObject.h"

void EnemyDefaultSlingshotAttack::Spawned() { _relatedEnemy = GetGameObject().GetComponent<EnemyAI>(); }

void EnemyDefaultSlingshotAttack::Attack() {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!HasStateAuthority() || !enemy) return;
  _targetPosition = EnemyAttackAim::AimPoint(*enemy, _missileRange);
  StartCoroutine(Shoot());
}

engine::Routine EnemyDefaultSlingshotAttack::Shoot() {
  co_await BetterWaitForSeconds::Wait(0.5f);
  EnemyAI* enemy = _relatedEnemy.Get();
  // Enemy, network object and runner can all go away during the wait, so each is tested before
  // use.
  if (!enemy || !Object() || !Object()->IsValid() || !Runner()) co_return;
  // A dead enemy shoots no more.
  if (enemy->LifeController && enemy->LifeController->IsKilled()) co_return;
  net::NetworkObject* missile =
      EnemySpawner::Spawn(Runner(), _attackMissile, GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0},
                          engine::Quaternion::Identity(), Object()->InputAuthority());
  if (!missile) co_return;
  // Raised after a successful spawn but before Fire, so listeners run before the missile is
  // launched.
  EnemyAI::OnEnemyMissileFired.Raise(enemy);
  if (auto* fire = missile->GetGameObject().GetComponent<IEnemyAttackMissile>()) fire->Fire(Object(), _targetPosition);
}
