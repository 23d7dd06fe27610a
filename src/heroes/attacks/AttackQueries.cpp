/*
 * Wraps the runner's lag-compensated overlaps for hero attacks, limited to the enemy layer. Sphere
 * and WorldBox check their sizes, then fill the caller's list and return what the runner reports.
 */
#include "heroes/attacks/AttackQueries.h"

#include <cmath>

#include "common/AppConstants.h"
#include "platform/physics/LayerMask.h"

namespace {
// NaN fails the comparison with 0; infinity passes it but fails the finite test.
bool Positive(float v) { return v > 0 && std::isfinite(v); }
}  // namespace

int AttackQueries::EnemyMask() { return physics::LayerMask::GetMask(GromvarConstants::AppConstants::EnemyLayerName); }

int AttackQueries::Sphere(net::NetworkRunner* runner, const engine::Vector3& center, float radius,
                          net::PlayerRef player, HitList& hits) {
  if (!runner || !Positive(radius)) {
    // The list is emptied so that a caller who reuses it does not walk the hits of an earlier
    // query.
    hits.clear();
    return 0;
  }
  return runner->LagCompensation().OverlapSphere(center, radius, player, hits, EnemyMask());
}

int AttackQueries::WorldBox(net::NetworkRunner* runner, const engine::Vector3& center,
                            const engine::Vector3& halfExtents, net::PlayerRef player, HitList& hits) {
  if (!runner || !Positive(halfExtents.x) || !Positive(halfExtents.y) || !Positive(halfExtents.z)) {
    hits.clear();
    return 0;
  }
  return runner->LagCompensation().OverlapBox(center, halfExtents, engine::Quaternion::Identity(), player, hits,
                                              EnemyMask());
}
