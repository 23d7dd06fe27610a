/*
 * Flies a thrown hat out and back on the state authority. InitAttackWeapon must run first, as it
 * sets the turning point, the owner and the two timers; until then the tick does nothing. Each
 * tick tests for contact, then moves, then checks the life timer, and stops as soon as one of
 * these has destroyed the hat. _turnBack picks the leg of the flight, and _isDestoryed keeps the
 * hat from being despawned twice.
 */
#include "heroes/attacks/HatShot.h"

#include "common/Utilities.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/IPlayer.h"
#include "heroes/attacks/AttackTargeting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void HatShot::ResetState() {
  _owner = nullptr;
  _ownerTransform = nullptr;
  _isInited = false;
  _isDestoryed = false;
  _turnBack = false;
  _attackTotalTimer = net::TickTimer::None();
  _attackTimerForHat = net::TickTimer::None();
  _lastContactedEnemy = nullptr;
  _hitCount = 0;
}

void HatShot::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  _turnBack = false;
  _isInited = true;
  _isDestoryed = false;
  _owner = owner;
  _ownerTransform = owner ? &owner->PlayerTransform() : nullptr;
  if (_ownerTransform) _lastOwnerPosition = _ownerTransform->GetPosition();
  _targetPos = target;
  _lastContactedEnemy = nullptr;
  const engine::Vector3 to = _targetPos - GetTransform().GetPosition();
  _missileDirection = to.Magnitude() < 0.00001f ? engine::Vector3::Zero() : to.Normalized();
  if (to.SqrMagnitude() > 0) GetTransform().SetRotation(engine::Quaternion::LookRotation(to));
  // Both must be started here: ExpiredOrNotRunning also holds for a timer that is not running, so
  // without the life timer the hat would end on its first tick.
  if (HasStateAuthority()) {
    _attackTotalTimer = net::TickTimer::CreateFromSeconds(Runner(), _lifeTime);
    _attackTimerForHat = net::TickTimer::CreateFromSeconds(Runner(), _hatLoopTime);
  }
  WeaponRotation();
}

void HatShot::WeaponRotation() {
  engine::tween::Rotate(GetTransform(), {0, 1080, 0}, 1.0f, engine::RotateMode::FastBeyond360).SetLink(this);
}

void HatShot::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isInited || _isDestoryed) return;
  // Refreshed while the owner's transform can be reached, so a hat that has lost its owner still
  // has a place to return to.
  if (_ownerTransform) _lastOwnerPosition = _ownerTransform->GetPosition();
  CheckPlayerHit();
  if (_isDestoryed) return;
  AttackMove();
  if (_isDestoryed) return;
  if (_attackTotalTimer.ExpiredOrNotRunning(Runner())) DestroyMissile();
}

void HatShot::CheckPlayerHit() {
  Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _missilePlayerDetectionRange,
                                            Object()->InputAuthority(), _hits, AttackTargeting::EnemyLayerMask());
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (nearest) {
    if (!_attackTimerForHat.ExpiredOrNotRunning(Runner())) return;
    // Restarted before the strike's outcome is known, so a strike that is not counted as a hit
    // also uses up the interval.
    _attackTimerForHat = net::TickTimer::CreateFromSeconds(Runner(), _hatLoopTime);
    _lastContactedEnemy = nearest;
    const int damage = AttackTargeting::Damage(_owner);
    if (AttackTargeting::StrikeLifeFirst(&nearest->GetGameObject(), _owner, damage)) ++_hitCount;
    if (!_attackExplosionEffect.empty() && engine::Templates::Has(_attackExplosionEffect))
      Runner()->Spawn(_attackExplosionEffect, nearest->GetPosition());
    return;
  }
  net::NetworkObject* ownerObj = _owner && _ownerTransform ? _owner->NetworkObj() : nullptr;
  if (ownerObj && ownerObj->IsValid() &&
      engine::Vector3::Distance(GetTransform().GetPosition(), _ownerTransform->GetPosition()) > 6)
    DestroyMissile();
}

void HatShot::AttackMove() {
  const float delta = Runner()->DeltaTime();
  engine::Vector3 position = GetTransform().GetPosition();
  if (!_turnBack) {
    // With a share below 1 the hat nears the point without reaching it, so the 0.5 check has to
    // end the leg. At speed 3 and ticks of 0.02 s the share is 6%, and from 6 away the turn comes
    // after 41 ticks.
    position += (_targetPos - position) * (delta * _missileSpeed);
    GetTransform().SetPosition(position);
    if (engine::Vector3::Distance(position, _targetPos) < 0.5f) {
      _lastContactedEnemy = nullptr;
      _turnBack = true;
    }
    return;
  }
  const engine::Vector3 home = _lastOwnerPosition + engine::Vector3{0, 0.5f, 0};
  // Twice the outbound share, clamped to 1 so that a long tick lands on the hero instead of
  // overshooting.
  const float t = engine::Mathf::Clamp01(2 * delta * _missileSpeed);
  position += (home - position) * t;
  GetTransform().SetPosition(position);
  if (engine::Vector3::Distance(position, home) < 0.5f) DestroyMissile();
}

void HatShot::DestroyMissile() {
  if (!HasStateAuthority() || _isDestoryed) return;
  _isInited = false;
  _isDestoryed = true;
  if (Runner() && IsSpawned()) Runner()->Despawn(Object());
}
