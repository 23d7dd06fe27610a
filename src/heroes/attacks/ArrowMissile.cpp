/*
 * Runs the flight tick that the arrows share and keeps their memory of hits. Each tick calls
 * CheckPlayerHit, which a derived arrow supplies and may build on HitNewNearestThenJump, and then
 * does the life check and the move. The attacked targets and the jump count belong to one flight,
 * so both launch and reset clear them.
 */
#include "heroes/attacks/ArrowMissile.h"

#include "common/Utilities.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "platform/engine/GameObject.h"

void ArrowMissile::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  _attackedTargets.clear();
  _lastContactedEnemy.Reset();
  _currentJumpCount = 0;
  BeginFlight(owner, target, true);
}

void ArrowMissile::ResetState() {
  StraightProjectile::ResetState();
  _attackedTargets.clear();
  _lastContactedEnemy.Reset();
  _currentJumpCount = 0;
}

bool ArrowMissile::GetCharacterControl(const engine::Transform* t) const {
  for (const auto& hit : _attackedTargets)
    if (hit.Get() == t) return true;
  return false;
}

void ArrowMissile::SimulateFlight() {
  CheckPlayerHit();
  // The hit check can end the flight through DestroyMissile, so the life check and the move must
  // not run on an arrow that has already stopped.
  if (!IsFlying()) return;
  if (LifeOver()) {
    DestroyMissile();
    return;
  }
  MoveForward();
}

bool ArrowMissile::BeyondLeash() const {
  if (!_owner.Object()) return false;
  engine::Transform* owner = _owner.Transform();
  return owner && engine::Vector3::Distance(GetTransform().GetPosition(), owner->GetPosition()) > LeashDistance;
}

std::vector<engine::Transform*> ArrowMissile::AttackedList() const {
  std::vector<engine::Transform*> list;
  list.reserve(_attackedTargets.size());
  for (const auto& t : _attackedTargets)
    if (engine::Transform* p = t.Get()) list.push_back(p);
  return list;
}

void ArrowMissile::DamageCandidate(engine::Transform& candidate, int damage) {
  AttackHitDispatch::Hit(&candidate.GetGameObject(), damage, _owner.Object(), AttackHitDispatch::Order::LifeFirst);
  _attackedTargets.emplace_back(&candidate);
  SpawnEffect(_attackExplosionEffect, candidate.GetPosition());
}

void ArrowMissile::HitNewNearestThenJump() {
  Overlap(_missilePlayerDetectionRange, _hits);
  // Only the nearest hit counts: if it was struck before, a fresh enemy slightly farther away is
  // ignored this tick and only the leash check follows.
  engine::Transform* candidate = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (candidate && !GetCharacterControl(candidate)) {
    _lastContactedEnemy = candidate;
    DamageCandidate(*candidate, _owner.Damage());
    OnEnemyHit(*candidate);
    CheckRichocetJumps();
    return;
  }
  if (BeyondLeash()) DestroyMissile();
}
