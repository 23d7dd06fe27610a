/*
 * Deals a delayed box blow. Attack, on the state authority only, stores the aim point and starts
 * Blow, which waits, checks the enemy again and resolves each overlap through EnemyHitOrder. The
 * aim lives in a member, so a second Attack during the wait also redirects the blow already
 * pending.
 */
#include "ai/enemy/EnemyDefaultAreaAttack.h"

#include <vector>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyAttackAim.h"
#include "ai/enemy/EnemyHitOrder.h"
#include "ai/enemy/EnemySpawner.h"
#include "common/BetterWaitForSeconds.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/LayerMask.h"

void EnemyDefaultAreaAttack::Spawned() {
  _relatedEnemy = GetGameObject().GetComponent<EnemyAI>();
  _playerLayer = physics::LayerMask::NameToLayer(_playerLayerName);
}

// Only the direction to the target counts, not its distance. From (0,0,0) at (0,0,9) with range 4,
// the centre is (0,0,2) and the half extents are (1,4,1).
void EnemyDefaultAreaAttack::BlowBox(const engine::Vector3& position, const engine::Vector3& target, float range,
                                     engine::Vector3& centre, engine::Vector3& halfExtents) {
  engine::Vector3 u = target - position;
  // A target on top of the enemy has no direction; the zero vector then leaves the box centred on
  // the enemy.
  u = u.Magnitude() > 0.00001f ? u.Normalized() : engine::Vector3::Zero();
  centre = position + u * range * 0.5f;
  halfExtents = {1, range, 1};
}

void EnemyDefaultAreaAttack::Attack() {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!HasStateAuthority() || !enemy) return;
  _targetPosition = EnemyAttackAim::AimPoint(*enemy, _missileRange);
  StartCoroutine(Blow());
}

engine::Routine EnemyDefaultAreaAttack::Blow() {
  co_await BetterWaitForSeconds::Wait(0.5f);
  // The enemy may have gone during the wait, so the reference is resolved again. The sound comes
  // before the death check and plays even for an enemy just killed.
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) co_return;
  if (enemy->SoundController) enemy->SoundController->PlayAttackSound();
  if (!Object() || !Object()->IsValid() || !Runner()) co_return;
  // A blow that lands after the enemy died is not dealt.
  if (enemy->LifeController && enemy->LifeController->IsKilled()) co_return;
  engine::Vector3 centre, halfExtents;
  BlowBox(GetTransform().GetPosition(), _targetPosition, enemy->EnemyData().EnemyRangeStats.EnemtAttackRange, centre,
          halfExtents);
  std::vector<net::LagCompensatedHit> hits;
  // The layer is an index, and the shift turns it into the mask the query takes.
  Runner()->LagCompensation().OverlapBox(centre, halfExtents, engine::Quaternion::Identity(),
                                         Object()->InputAuthority(), hits, 1 << _playerLayer);
  if (net::NetworkObject* effect = EnemySpawner::Spawn(Runner(), _attackMissile, GetTransform().GetPosition()))
    effect->GetTransform().SetLocalRotation(GetTransform().GetRotation());
  for (const net::LagCompensatedHit& hit : hits)
    EnemyHitOrder::Resolve(hit.GameObject.Get(), enemy->GetEnemyDamage(), nullptr, Object(),
                           EnemyHitOrder::AllyRule::HitAlliesOnly, enemy->IsAlly);
}
