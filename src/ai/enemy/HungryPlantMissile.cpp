/*
 * Flies a missile along a curve to a fixed point and damages what stands there on landing. Fire
 * stores the owner and target, puts a marker on the spot and starts the Fly coroutine, which waits
 * for the flight to end. The peer with state authority then spawns the explosion, resolves the
 * hits and despawns marker and missile.
 */
#include "ai/enemy/HungryPlantMissile.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyHitOrder.h"
#include "ai/enemy/EnemySpawner.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"
#include "platform/physics/LayerMask.h"

// Clears what the last flight left behind, so a reused missile does not credit an old owner.
void HungryPlantMissile::ResetState() {
  _owner = nullptr;
  _attackPoint = nullptr;
  _hits.clear();
}

std::array<engine::Vector3, 3> HungryPlantMissile::PathPoints(const engine::Vector3& p, const engine::Vector3& t) {
  const engine::Vector3 mid{p.x + (t.x - p.x) * 0.5f, p.y + (t.y - p.y) * 0.5f + p.y + 0.5f, p.z + (t.z - p.z) * 0.5f};
  return {p, mid, t};
}

std::array<engine::Vector3, 3> HungryPlantMissile::CalculatePathPoints() const {
  return PathPoints(GetTransform().GetPosition(), _targetPos);
}

void HungryPlantMissile::Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) {
  _owner = owner;
  _targetPos = targetPos;
  _playerLayer = physics::LayerMask::NameToLayer(_playerLayerName);
  if (net::NetworkObject* marker =
          EnemySpawner::Spawn(Runner(), _attackMarker, targetPos + engine::Vector3{0, 0.1f, 0})) {
    _attackPoint = marker;
  }
  StartCoroutine(Fly());
}

engine::Routine HungryPlantMissile::Fly() {
  const std::array<engine::Vector3, 3> points = CalculatePathPoints();
  engine::Tween flight =
      engine::tween::Path(GetTransform(), std::vector<engine::Vector3>(points.begin(), points.end()), _flightTime, 10)
          .SetEase(engine::Ease::Linear);
  engine::WaitUntil landed([flight] { return !flight.IsActive(); });
  co_await landed;
  // The missile may have been despawned during the flight, so everything is checked again.
  if (!HasStateAuthority() || !Object() || !Object()->IsValid() || !Runner()) co_return;
  EnemyAI* ownerEnemy = nullptr;
  // A missing owner does not stop the blast; it leaves out the sound and counts as a non-ally.
  if (net::NetworkObject* owner = _owner.Get(); owner && owner->IsValid())
    ownerEnemy = owner->GetGameObject().GetComponent<EnemyAI>();
  if (!_attackExplosionEffect.empty()) {
    EnemySpawner::Spawn(Runner(), _attackExplosionEffect, GetTransform().GetPosition(), engine::Quaternion::Identity(),
                        Object()->InputAuthority());
    if (ownerEnemy && ownerEnemy->SoundController) ownerEnemy->SoundController->PlayAttackSound();
  }
  // The layer index becomes a one-bit mask: index 3 would give 8.
  Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _enemyAttackWeaponRange,
                                            Object()->InputAuthority(), _hits, 1 << _playerLayer);
  for (const net::LagCompensatedHit& hit : _hits)
    EnemyHitOrder::Resolve(hit.GameObject.Get(), _enemyDamage, nullptr, _owner.Get(),
                           EnemyHitOrder::AllyRule::HitAlliesOnly, ownerEnemy && ownerEnemy->IsAlly);
  DestroyMissile(Object());
}

void HungryPlantMissile::DestroyMissile(net::NetworkObject* missile) {
  if (!HasStateAuthority() || !Runner()) return;
  if (net::NetworkObject* marker = _attackPoint.Get(); marker && marker->IsValid()) Runner()->Despawn(marker);
  _attackPoint = nullptr;
  if (missile && missile->IsValid()) Runner()->Despawn(missile);
}
