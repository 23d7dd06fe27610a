/*
 * Flies the axe and resolves its contact. Spawned sets the speed and starts the life timer,
 * InitAttackWeapon stores the owner and starts the spin of the Model child, and SimulateFlight
 * moves, hits and ends the flight. The spin loops without end, so ResetWeapon must kill it on
 * relaunch and despawn.
 */
#include "heroes/attacks/Axe.h"

#include "heroes/attacks/AttackHitDispatch.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

void Axe::Spawned() {
  _missileSpeed = _axeSpeed;
  StartLifeTimer();
}

void Axe::Despawned(net::NetworkRunner*, bool) { ResetWeapon(); }

engine::Transform* Axe::AxeChild() const { return GetTransform().Find("Model"); }

void Axe::ResetWeapon() {
  if (_axeTween.IsActive()) _axeTween.Kill();
}

void Axe::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  ResetWeapon();
  // The axe keeps the direction it was launched along; the target point is not used further.
  const engine::Quaternion launched = GetTransform().GetRotation();
  _isInited = true;
  _isDestoryed = false;
  _owner.Set(owner);
  _targetPosition = target;
  GetTransform().SetRotation(launched);
  if (engine::Transform* child = AxeChild()) {
    child->SetLocalRotation(engine::Quaternion::Identity());
    // Each loop adds one full turn about the local X axis; as an absolute target, 360 degrees
    // would equal the starting pose.
    _axeTween = engine::tween::LocalRotate(*child, {360, 0, 0}, _spinSeconds, engine::RotateMode::LocalAxisAdd)
                    .SetEase(engine::Ease::Linear)
                    .SetRelative()
                    .SetLoops(-1);
  }
}

void Axe::SimulateFlight() {
  MoveForward();
  if (Overlap(_radius, _hits) > 0) {
    const int damage = _owner.Damage();
    net::NetworkObject* attacker = _owner.Object();
    for (const net::LagCompensatedHit& hit : _hits)
      AttackHitDispatch::Hit(hit.GameObject.Get(), damage, attacker, AttackHitDispatch::Order::EnemyFirst);
    DestroyMissile();
    return;
  }
  // Checked after the overlap, so an axe that touches an enemy on its last tick still hits.
  if (LifeOver()) DestroyMissile();
}
