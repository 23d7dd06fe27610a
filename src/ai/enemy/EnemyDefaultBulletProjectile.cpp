/*
 * Fires one missile per Attack call. The aim is stored at the call, so a target that moves during
 * the delay is not followed; Shoot then waits, checks that the enemy still lives, spawns the
 * missile, raises the event and launches it.
 */
#include "ai/enemy/EnemyDefaultBulletProjectile.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyAttackAim.h"
#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/IEnemyAttackMissile.h"
#include "common/BetterWaitForSeconds.h"
#include "platform/engine/GameObject.h"

void EnemyDefaultBulletProjectile::Spawned() { _relatedEnemy = GetGameObject().GetComponent<EnemyAI>(); }

void EnemyDefaultBulletProjectile::Attack() {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) return;
  engine::Vector3 aim = EnemyAttackAim::AimPoint(*enemy, _missileRange);
  // The target's own height is dropped: one standing at height 3 is still aimed at as 1.
  aim.y = 1.0f;
  _targetPosition = aim;
  StartCoroutine(Shoot());
}

engine::Routine EnemyDefaultBulletProjectile::Shoot() {
  co_await BetterWaitForSeconds::Wait(_attackAnimationDelay);
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) co_return;
  if (enemy->SoundController) enemy->SoundController->PlayAttackSound();
  if (!Object() || !Object()->IsValid() || !Runner()) co_return;
  // A dead enemy shoots no more.
  if (enemy->LifeController && enemy->LifeController->IsKilled()) co_return;
  net::NetworkObject* missile =
      EnemySpawner::Spawn(Runner(), _attackMissile, GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0},
                          engine::Quaternion::Identity(), Object()->InputAuthority());
  // A failed spawn ends here, so listeners hear only of missiles that exist.
  if (!missile) co_return;
  EnemyAI::OnEnemyMissileFired.Raise(enemy);
  // A missile without this component stays spawned and announced but is not launched from here.
  if (auto* fire = missile->GetGameObject().GetComponent<IEnemyAttackMissile>()) fire->Fire(Object(), _targetPosition);
}
