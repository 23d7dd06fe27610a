/*
 * Moves a fired missile along a fixed line and resolves its hit, on the peer with state authority.
 * Fire sets the direction, the owner and the lifetime timer; FixedUpdateNetwork then steps, tests
 * for contact and checks the timer until DestroyMissile despawns the object.
 */
#include "ai/enemy/BigCactusMissile.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyHitOrder.h"
#include "common/Utilities.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/LayerMask.h"

void BigCactusMissile::Spawned() { _isDestoryed = false; }

void BigCactusMissile::ResetState() {
  _isInited = false;
  _isDestoryed = false;
  _owner = nullptr;
  _missileDirection = {1, 1, 1};
  _attackTotalTimer = net::TickTimer::None();
}

void BigCactusMissile::Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) {
  if (HasStateAuthority()) _attackTotalTimer = net::TickTimer::CreateFromSeconds(Runner(), _lifeTime);
  _owner = owner;
  _targetPos = targetPos;
  _isInited = true;
  _playerLayer = physics::LayerMask::NameToLayer("Player");
  const engine::Vector3 d = targetPos - GetTransform().GetPosition();
  // From the origin to (3, 0, 4) the length is 5, so the direction is (0.6, 0, 0.8). A target at
  // the missile's own position gives zero: the missile then hangs in place until it hits or times
  // out, and the rotation is skipped for want of a direction.
  _missileDirection = d.Magnitude() > 0.00001f ? d.Normalized() : engine::Vector3::Zero();
  if (_missileDirection.Magnitude() > 0)
    GetTransform().SetRotation(engine::Quaternion::LookRotation(_missileDirection));
}

void BigCactusMissile::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isInited) return;
  net::NetworkRunner* runner = Runner();
  GetTransform().SetPosition(GetTransform().GetPosition() + _missileDirection * _missileSpeed * runner->DeltaTime());
  if (runner->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _missileTargetDetectionRange,
                                              Object()->InputAuthority(), _hits, 1 << _playerLayer) > 0) {
    if (engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits)) {
      // The owner may be gone by the time of the hit; it then counts as no ally.
      EnemyAI* ownerEnemy = _owner ? _owner->GetGameObject().GetComponent<EnemyAI>() : nullptr;
      EnemyHitOrder::Resolve(&nearest->GetGameObject(), _enemyDamage, nullptr, _owner.Get(),
                             EnemyHitOrder::AllyRule::HitAlliesOnly, ownerEnemy && ownerEnemy->IsAlly);
      DestroyMissile();
    }
  }
  if (_attackTotalTimer.ExpiredOrNotRunning(runner)) DestroyMissile();
}

void BigCactusMissile::DestroyMissile() {
  // A hit and the end of the lifetime can both lead here in one tick; while the flag is set, a
  // repeated call does nothing.
  if (_isDestoryed) return;
  _isInited = false;
  _isDestoryed = true;
  if (net::NetworkRunner* runner = Runner()) runner->Despawn(Object());
}
