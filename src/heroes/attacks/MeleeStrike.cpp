/*
 * Supplies target selection for melee strikes and keeps a handle to the running strike routine.
 * The selection helpers are static and hold no state; Start and StopOnMove share _latest, so a
 * caller needs one instance per hero to cancel by movement.
 */
#include "heroes/attacks/MeleeStrike.h"

#include "common/Utilities.h"
#include "platform/engine/GameObject.h"

engine::Transform* MeleeStrike::NearestTarget(const engine::Transform& from, const HitList& hits) {
  return Utilities::GetClosesTransformInHits(from, hits);
}

net::NetworkObject* MeleeStrike::ValidTarget(const engine::Transform* target) {
  if (!target) return nullptr;
  net::NetworkObject* obj = target->GetGameObject().GetComponent<net::NetworkObject>();
  return obj && obj->IsValid() ? obj : nullptr;
}

bool MeleeStrike::IsTargetInFront(const engine::Transform& hero, const engine::Vector3& point) {
  const engine::Vector3 to = point - hero.GetPosition();
  // A point practically on the hero has no usable direction, so it is rejected before the
  // normalisation.
  if (to.Magnitude() <= 1e-5f) return false;
  return engine::Vector3::Dot(to.Normalized(), hero.Forward().Normalized()) > 0;
}

std::vector<engine::Transform*> MeleeStrike::Others(const HitList& hits, const engine::Transform* target) {
  std::vector<engine::Transform*> others;
  for (const net::LagCompensatedHit& hit : hits) {
    // Objects can vanish between the query and this call, so dead references are skipped before
    // they are dereferenced.
    if (!engine::IsAlive(hit.Transform) || !engine::IsAlive(hit.GameObject)) continue;
    engine::Transform* t = hit.Transform.Get();
    if (t != target) others.push_back(t);
  }
  return others;
}

void MeleeStrike::Start(engine::Component& owner, engine::Routine routine) {
  _latest = owner.StartCoroutine(std::move(routine));
}

bool MeleeStrike::StopOnMove(const engine::Vector3& moveDirection) {
  // Movement along y alone does not cancel a strike.
  if (moveDirection.x == 0 && moveDirection.z == 0) return false;
  if (!_latest.IsRunning()) return false;
  engine::Routines::Stop(_latest);
  return true;
}
