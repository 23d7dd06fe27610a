/*
 * Carries a projectile from launch to despawn and leaves the steps of each tick to the derived
 * weapon. BeginFlight has to come first: it opens the gate through which FixedUpdateNetwork
 * reaches SimulateFlight, and DestroyMissile closes it. ResetState puts the object back to
 * unlaunched, so it can fly again.
 */
#include "heroes/attacks/StraightProjectile.h"

#include "heroes/attacks/AttackQueries.h"
#include "heroes/attacks/AttackSpawner.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void StraightProjectile::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !IsFlying()) return;
  SimulateFlight();
}

void StraightProjectile::ResetState() {
  _owner.Clear();
  _isInited = false;
  _isDestoryed = false;
  _attackTotalTimer = net::TickTimer::None();
  _hits.clear();
}

void StraightProjectile::BeginFlight(IPlayer* owner, const engine::Vector3& target, bool startLife) {
  _isInited = true;
  _isDestoryed = false;
  _owner.Set(owner);
  _targetPosition = target;
  AimAt(target);
  if (startLife) StartLifeTimer();
}

void StraightProjectile::StartLifeTimer() {
  if (HasStateAuthority()) _attackTotalTimer = net::TickTimer::CreateFromSeconds(Runner(), _lifeTime);
}

void StraightProjectile::AimAt(const engine::Vector3& point) {
  const engine::Vector3 to = point - GetTransform().GetPosition();
  // This close there is no usable direction, so the rotation stays as it was; MoveForward follows
  // the rotation and still moves.
  _missileDirection = to.Magnitude() <= 1e-5f ? engine::Vector3::Zero() : to.Normalized();
  if (_missileDirection.Magnitude() > 0)
    GetTransform().SetRotation(engine::Quaternion::LookRotation(_missileDirection));
}

void StraightProjectile::MoveForward() {
  net::NetworkRunner* runner = Runner();
  if (!runner) return;
  engine::Transform& t = GetTransform();
  // At speed 15 and a tick of 0.02 s the step is 0.3 units.
  t.SetLocalPosition(t.GetLocalPosition() + t.Forward() * (_missileSpeed * runner->DeltaTime()));
}

// A flight begun without startLife reads as over until StartLifeTimer runs.
bool StraightProjectile::LifeOver() const { return _attackTotalTimer.ExpiredOrNotRunning(Runner()); }

void StraightProjectile::DestroyMissile() {
  if (_isDestoryed || !HasStateAuthority()) return;
  // Both flags change before the despawn, so a call made during it stops at the guard.
  _isInited = false;
  _isDestoryed = true;
  if (net::NetworkRunner* runner = Runner()) runner->Despawn(Object());
}

int StraightProjectile::Overlap(float radius, HitList& into) {
  return AttackQueries::Sphere(Runner(), GetTransform().GetPosition(), radius, Object()->InputAuthority(), into);
}

void StraightProjectile::SpawnEffect(const std::string& templateName, const engine::Vector3& at, float uniformScale) {
  net::NetworkObject* effect =
      AttackSpawner::SpawnEffect(Runner(), templateName, at, engine::Quaternion::Identity(), GetGameObject().GetName());
  if (effect && uniformScale > 0) effect->GetTransform().SetLocalScale(engine::Vector3::One() * uniformScale);
}
