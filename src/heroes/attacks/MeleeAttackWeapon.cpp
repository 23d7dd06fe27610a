/*
 * Delivers one delayed box strike on behalf of an owner. InitAttackWeapon stores the owner and
 * arms the timer; FixedUpdateNetwork waits for it on the state authority, then
 * InitiliazeAttackWeapon spawns the effect and HitTargets damages what the box query returns. The
 * owner must be set before the timer runs out, since range, damage and attacker are all asked of
 * it at the strike.
 */
#include "heroes/attacks/MeleeAttackWeapon.h"

#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/AttackQueries.h"
#include "heroes/attacks/AttackSpawner.h"
#include "heroes/attacks/AttackTiming.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"

// With range 2, a weapon at the origin facing +z gets its centre at (0, 0, 1) and half extents (1,
// 2.4, 1), so range stretches the box upwards, not sideways.
engine::Vector3 MeleeAttackWeapon::BoxCenter(const engine::Vector3& position, const engine::Vector3& forward,
                                             float range) {
  return position + forward * (range * 0.5f);
}

engine::Vector3 MeleeAttackWeapon::BoxHalfExtents(float range) { return {1, 1.2f * range, 1}; }

void MeleeAttackWeapon::ResetState() {
  _owner.Clear();
  _attackDelayTimer = net::TickTimer::None();
  _struck = false;
}

void MeleeAttackWeapon::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  _owner.Set(owner);
  _targetPos = target;
  _struck = false;
  _attackDelayTimer = net::TickTimer::CreateFromSeconds(Runner(), AttackTiming::Wait(_attackDelayTime));
}

void MeleeAttackWeapon::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_attackDelayTimer.Expired(Runner())) return;
  // An expired timer would keep reporting expiry, so it is cleared to hold the weapon to one
  // strike per launch.
  _attackDelayTimer = net::TickTimer::None();
  InitiliazeAttackWeapon();
}

void MeleeAttackWeapon::InitiliazeAttackWeapon() {
  _struck = true;
  engine::Transform& t = GetTransform();
  engine::Vector3 at = t.GetPosition();
  float height = _attackWeaponHeight;
  if (!_attackEffectSpawnTransform.empty())
    if (engine::Transform* spot = t.Find(_attackEffectSpawnTransform)) {
      at = spot->GetPosition();
      height = 0;
    }
  AttackSpawner::SpawnEffect(Runner(), _attackEffect, at + engine::Vector3::Up() * height, t.GetRotation(),
                             GetGameObject().GetName());
  HitTargets();
}

void MeleeAttackWeapon::HitTargets() {
  const float range = _owner.Stat(Enums::StatTypes::Range);
  const engine::Transform& t = GetTransform();
  AttackQueries::WorldBox(Runner(), BoxCenter(t.GetPosition(), t.Forward(), range), BoxHalfExtents(range),
                          Object()->InputAuthority(), _hits);
  const int damage = _owner.Damage();
  net::NetworkObject* attacker = _owner.Object();
  for (const net::LagCompensatedHit& hit : _hits)
    AttackHitDispatch::Hit(hit.GameObject.Get(), damage, attacker, AttackHitDispatch::Order::EnemyOnly);
}
