/*
 * Flies a missile on the state authority from InitAttackWeapon until a hit or the end of its
 * timer. _isInited and _isDestoryed gate the tick: nothing moves before the launch call, and
 * nothing runs after the removal. The target is used just once, to set the rotation; after that
 * the flight follows the missile's own forward direction and damages whichever enemy comes near.
 */
#include "heroes/attacks/BasicTurretMissile.h"

#include "common/Utilities.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/attacks/AttackTargeting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void BasicTurretMissile::ResetState() {
  _target = nullptr;
  _isInited = false;
  _isDestoryed = false;
  _attackTotalTimer = net::TickTimer::None();
}

void BasicTurretMissile::InitAttackWeapon(engine::Transform& target) {
  _target = &target;
  InitMissileTarget();
  SetAttackTimer();
  _isInited = true;
  _isDestoryed = false;
}

void BasicTurretMissile::InitMissileTarget() {
  engine::Transform* target = _target.Get();
  if (!target) return;
  // Taking the missile's own height for the aim point keeps the direction level, whatever the
  // height of the target.
  const engine::Vector3 at{target->GetPosition().x, GetTransform().GetPosition().y, target->GetPosition().z};
  const engine::Vector3 d = at - GetTransform().GetPosition();
  if (d.SqrMagnitude() > 1e-10f) GetTransform().SetRotation(engine::Quaternion::LookRotation(d));
}

void BasicTurretMissile::SetAttackTimer() {
  // With the default values a missile that hits nothing covers about 15 x 3 = 45 units.
  if (HasStateAuthority()) _attackTotalTimer = net::TickTimer::CreateFromSeconds(Runner(), _lifeTime);
}

void BasicTurretMissile::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isInited || _isDestoryed) return;
  // The hit test comes before the lifetime test, so a missile can still hit on the tick its time
  // runs out. The move comes last, so a removed missile is not moved.
  if (CheckPlayerHit()) return;
  CheckAttackTime();
  if (_isDestoryed) return;
  AttackMove();
}

bool BasicTurretMissile::CheckPlayerHit() {
  Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _missilePlayerDetectionRange,
                                            Object()->InputAuthority(), _hits, AttackTargeting::EnemyLayerMask());
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!nearest) return false;
  engine::GameObject& target = nearest->GetGameObject();
  // The enemy interface is tried first and the other is its alternative, so an object with both is
  // damaged once.
  if (auto* enemy = target.GetComponent<IEnemyHitSource>()) {
    // Looked up before the damage so that its validity can be tested afterwards, when the hit may
    // have removed the enemy.
    auto* obj = target.GetComponent<net::NetworkObject>();
    enemy->RPC_EnemyDamaged(nullptr, _damage, nullptr);
    // A hit that took the enemy off the enemy layer (or away) killed it.
    const bool onEnemyLayer = ((1 << target.GetLayer()) & AttackTargeting::EnemyLayerMask()) != 0;
    if (!obj || !obj->IsValid() || !onEnemyLayer) OnTurretKill.Raise();
  } else if (auto* hittable = target.GetComponent<IHittable>()) {
    hittable->Damaged(_damage);
  }
  // The effect appears at the target's position, not the missile's, and is optional: an empty or
  // unknown name is skipped without a log.
  if (!_attackExplosionEffect.empty() && engine::Templates::Has(_attackExplosionEffect))
    Runner()->Spawn(_attackExplosionEffect, nearest->GetPosition());
  DestroyMissile();
  return true;
}

void BasicTurretMissile::CheckAttackTime() {
  if (_attackTotalTimer.Expired(Runner())) DestroyMissile();
}

void BasicTurretMissile::AttackMove() {
  engine::Transform& t = GetTransform();
  t.SetLocalPosition(t.GetLocalPosition() + t.Forward() * (_missileSpeed * Runner()->DeltaTime()));
}

void BasicTurretMissile::DestroyMissile() {
  if (!HasStateAuthority() || _isDestoryed) return;
  // Both flags change before the despawn, so another call, or a tick that still arrives, returns
  // at once.
  _isInited = false;
  _isDestoryed = true;
  if (Runner() && IsSpawned()) Runner()->Despawn(Object());
}
