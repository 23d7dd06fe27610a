/*
 * Each tick moves the ball, looks for a contact, and on one explodes and then tries to jump; the
 * lifetime is checked only if the ball is still flying afterwards. Detection, explosion and jump
 * search all refill the same hit list, so the enemy that was touched is kept separately for the
 * effect and for the jump.
 */
#include "heroes/attacks/FireBall.h"

#include <algorithm>

#include "common/Utilities.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"

namespace {
// More growth than this is a runaway stat: the radius would leave the map.
constexpr int MaxExplosionSteps = 16;
}  // namespace

int FireBall::ExplosionSteps(float biggerExplosion) {
  if (!(biggerExplosion > 0)) return 0;
  // 0.2 gives 1 step and 2.5 gives 3.
  return std::min(engine::CeilToInt(biggerExplosion), MaxExplosionSteps);
}

void FireBall::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  // Back to the base values first, since the loop below multiplies in place and a reused ball
  // would otherwise keep its earlier growth.
  _explosionRadius = BaseExplosionRadius;
  _explosionEffectRadius = BaseEffectRadius;
  // Comes before the stat is read, because the loop asks _owner, which belongs to the flight begun
  // here.
  BeginFlight(owner, target, false);
  for (int i = ExplosionSteps(_owner.Stat(Enums::StatTypes::BiggerExplosion)); i > 0; --i) {
    // Two steps take the explosion radius from 1.25 to about 1.95 and the effect radius from 0.5
    // to 1.125.
    _explosionRadius *= 1.25f;
    _explosionEffectRadius *= 1.5f;
  }
  _currentJumpCount = 0;
  _lastHitEnemy.Reset();
  StartLifeTimer();
}

void FireBall::ResetWeapon() {
  _isInited = true;
  _isDestoryed = false;
  _explosionRadius = BaseExplosionRadius;
  _explosionEffectRadius = BaseEffectRadius;
}

void FireBall::ResetState() {
  StraightProjectile::ResetState();
  _explosionRadius = BaseExplosionRadius;
  _explosionEffectRadius = BaseEffectRadius;
  _lastHitEnemy.Reset();
  _currentJumpCount = 0;
  _explosions = 0;
}

void FireBall::SimulateFlight() {
  MoveForward();
  Overlap(_missilePlayerDetectionRange, _hits);
  if (!_hits.empty()) {
    _lastHitEnemy = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
    if (_lastHitEnemy.Get()) {
      Explode();
      // The flight state is asked again after the blast, so a ball that has ended does not go on
      // to jump.
      if (!IsFlying()) return;
      Ricochet();
      if (!IsFlying()) return;
    }
  }
  if (LifeOver()) DestroyMissile();
}

void FireBall::Explode() {
  ++_explosions;
  Overlap(_explosionRadius, _hits);
  const int damage = _owner.Damage();
  net::NetworkObject* attacker = _owner.Object();
  for (const net::LagCompensatedHit& hit : _hits)
    AttackHitDispatch::Hit(hit.GameObject.Get(), damage, attacker, AttackHitDispatch::Order::EnemyFirst);
  if (engine::Transform* centre = _lastHitEnemy.Get())
    SpawnEffect(_attackExplosionEffect, centre->GetPosition(), _explosionEffectRadius);
}

void FireBall::Ricochet() {
  // With Ricochet 1 the first explosion passes (1 > 0) and the second does not (1 > 1): one jump,
  // two explosions. The negated form also ends the ball on NaN.
  if (!(_owner.Stat(Enums::StatTypes::Ricochet) > static_cast<float>(_currentJumpCount))) {
    DestroyMissile();
    return;
  }
  ++_currentJumpCount;
  Overlap(_jumpSearchRange, _hits);
  if (_hits.empty()) {
    DestroyMissile();
    return;
  }
  // Enemies around but none visible other than the one just hit: the ball ends here too, rather
  // than flying on to whatever its old course meets.
  engine::Transform* next = Utilities::GetClosestVisibleEnemy(GetTransform(), _hits, _lastHitEnemy.Get());
  if (!next) {
    DestroyMissile();
    return;
  }
  // The new course is used from the next tick's move; the life timer is not restarted, so jumps do
  // not prolong the flight.
  _targetPosition = next->GetPosition();
  AimAt(_targetPosition);
}
