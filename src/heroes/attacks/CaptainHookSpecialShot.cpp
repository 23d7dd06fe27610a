/*
 * Flies straight until something comes within _explosionRadius, then damages everything there,
 * throws hooks at enemies found by a second query, and ends. A shot that hits nothing ends by its
 * lifetime or by getting too far from its owner. The enemy set through SetLastDamagedEnemy is not
 * used for the blast itself but passed on to the hooks, so it must be set before the hit.
 */
#include "heroes/attacks/CaptainHookSpecialShot.h"

#include "common/Utilities.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/AttackSpawner.h"
#include "heroes/attacks/HookShot.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"

void CaptainHookSpecialShot::ResetState() {
  StraightProjectile::ResetState();
  _lastDamagedEnemy.Reset();
  _hooksThrown = 0;
}

void CaptainHookSpecialShot::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  BeginFlight(owner, target, true);
}

void CaptainHookSpecialShot::SimulateFlight() {
  CheckPlayerHit();
  // The hit check may have ended the shot, by a blast or by the leash, and a finished shot must
  // not move on.
  if (!IsFlying()) return;
  if (LifeOver()) {
    DestroyMissile();
    return;
  }
  MoveForward();
}

void CaptainHookSpecialShot::CheckPlayerHit() {
  Overlap(_explosionRadius, _hits);
  // Found before the damage and before the second query overwrites _hits, so the effect below
  // marks an enemy of the blast.
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!_hits.empty()) {
    const int damage = _owner.Damage();
    // The loop runs over a copy, so a change to _hits while the damage is dealt cannot upset it.
    const HitList blast = _hits;
    for (const net::LagCompensatedHit& hit : blast)
      AttackHitDispatch::Hit(hit.GameObject.Get(), damage, _owner.Object(), AttackHitDispatch::Order::LifeFirst);
    if (nearest) SpawnEffect(_attackExplosionEffect, nearest->GetPosition(), _explosionEffectRadius);
    // Asked again after the blast with the other radius, so the hooks go by the enemies found now
    // and not by the blast's list.
    Overlap(_missilePlayerDetectionRange, _hits);
    const HitList around = _hits;
    // The limit counts places in the list, not hooks thrown: an entry without an object, or a
    // failed spawn, uses up its place.
    for (int i = 0; i < _maxBullet && i < static_cast<int>(around.size()); ++i) {
      engine::GameObject* enemy = around[static_cast<size_t>(i)].GameObject.Get();
      if (!enemy) continue;
      net::NetworkObject* obj = AttackSpawner::Spawn(Runner(), _hookShot, GetTransform().GetPosition(),
                                                     GetTransform().GetRotation(), GetGameObject().GetName());
      auto* hook = obj ? obj->GetGameObject().GetComponent<HookShot>() : nullptr;
      if (!hook) continue;
      hook->SetLastDamagedEnemy(_lastDamagedEnemy.Get());
      hook->InitAttackWeapon(_owner.Get(), enemy->GetTransform().GetPosition());
      ++_hooksThrown;
    }
    // Ends the shot after any hit, even if no hook could be thrown.
    DestroyMissile();
  }
  if (!IsFlying()) return;
  engine::Transform* owner = _owner.Transform();
  // The distance is measured from where the owner is now, not from the launch point, and is not
  // tested once the owner is gone.
  if (_owner.Object() && owner &&
      engine::Vector3::Distance(GetTransform().GetPosition(), owner->GetPosition()) > LeashDistance)
    DestroyMissile();
}
