/*
 * Runs one chain per network tick on the state authority: an overlap query fills _hits, the
 * nearest hit becomes _closestTarget, the turret turns to it, and a missile is spawned if the
 * timer allows. The timer is started after a shot and not while waiting, so a turret that has
 * stood idle longer than the interval fires as soon as an enemy comes into range.
 */
#include "heroes/attacks/BasicTurret.h"

#include "common/Utilities.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/BasicTurretMissile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

// _missingTemplateLogged is not cleared here, so the missing template is logged once per instance
// and not once per reset.
void BasicTurret::ResetState() {
  _turretAttackTimer = net::TickTimer::None();
  _closestTarget = nullptr;
  _shots = 0;
}

void BasicTurret::Spawned() {
  // The scale is a diameter: a range of 4 gives a scale of 8, which fits a visual one unit wide at
  // scale 1.
  if (_rangeVisual) _rangeVisual->SetLocalScale(engine::Vector3::One() * (2 * _turretRange));
  _hits.reserve(16);
}

void BasicTurret::FixedUpdateNetwork() {
  if (HasStateAuthority()) CheckAttackState();
}

void BasicTurret::CheckAttackState() {
  if (!CheckEnemiesAround()) return;
  _closestTarget = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (_closestTarget) RotateToTarget(*_closestTarget);
  // The turn above happens on every tick with a target; just the shot waits. A timer that was
  // never started counts as ready.
  if (!_turretAttackTimer.ExpiredOrNotRunning(Runner())) return;
  AttackTarget();
  // Restarts even if no missile could be spawned, so a failed shot is tried again after a full
  // interval, not on the next tick.
  SetAttackTimer();
}

bool BasicTurret::CheckEnemiesAround() {
  return Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _turretRange,
                                                   Object()->InputAuthority(), _hits,
                                                   AttackTargeting::EnemyLayerMask()) > 0;
}

void BasicTurret::RotateToTarget(const engine::Transform& target) {
  const engine::Vector3 d = target.GetPosition() - GetTransform().GetPosition();
  // Height is dropped so the turret stays upright. A target straight above or below leaves no
  // direction to look in, and the old rotation is kept.
  const engine::Vector3 flat{d.x, 0, d.z};
  if (flat.SqrMagnitude() < 1e-10f) return;
  GetTransform().SetRotation(engine::Quaternion::LookRotation(flat));
}

void BasicTurret::AttackTarget() {
  if (engine::Transform* target = _closestTarget.Get()) SpawnMissile(*target);
}

void BasicTurret::SetAttackTimer() {
  if (HasStateAuthority()) _turretAttackTimer = net::TickTimer::CreateFromSeconds(Runner(), _attackInterval);
}

void BasicTurret::SpawnMissile(engine::Transform& target) {
  RotateToTarget(target);
  if (!engine::Templates::Has(_attackMissile)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Turret missile template '{0}' is missing", _attackMissile);
    _missingTemplateLogged = true;
    return;
  }
  const engine::Vector3 muzzle = _missilePos ? _missilePos->GetPosition() : GetTransform().GetPosition();
  net::NetworkObject* obj =
      Runner()->Spawn(_attackMissile, muzzle, engine::Quaternion::Euler(0, GetTransform().GetYaw(), 0));
  if (!obj) return;
  // The missile flies level, so this lift of half a unit lasts for its whole flight.
  obj->GetTransform().SetPosition(obj->GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0});
  if (auto* missile = obj->GetGameObject().GetComponent<BasicTurretMissile>()) {
    missile->InitAttackWeapon(target);
    ++_shots;
  }
}
