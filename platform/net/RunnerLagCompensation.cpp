/*
 * Each query empties the caller's output, then forwards to whatever Target() returns at that
 * moment and passes the result back unchanged. Because the choice is made anew on each call, an
 * override or provider installed later takes effect with the next query. The state kept here is
 * the override pointer and the flag that limits the warning to one per object.
 */
#include "platform/net/RunnerLagCompensation.h"

#include "platform/engine/Debug.h"

namespace net {

// The override wins over the process-wide provider. The result may be null, so the queries test it
// before use.
ILagCompensation* RunnerLagCompensation::Target() {
  ILagCompensation* t = _override ? _override : GetLagCompensationProvider();
  if (!t && !_missingLogged) {
    _missingLogged = true;
    engine::Debug::LogWarning("No lag-compensation implementation installed: hit queries find nothing");
  }
  return t;
}

int RunnerLagCompensation::OverlapSphere(const engine::Vector3& center, float radius, PlayerRef player,
                                         std::vector<LagCompensatedHit>& hits, int layerMask) {
  // Cleared before the lookup, so without an implementation the list matches the returned 0
  // instead of keeping an earlier query's hits.
  hits.clear();
  ILagCompensation* t = Target();
  return t ? t->OverlapSphere(center, radius, player, hits, layerMask) : 0;
}

int RunnerLagCompensation::OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                      const engine::Quaternion& rotation, PlayerRef player,
                                      std::vector<LagCompensatedHit>& hits, int layerMask) {
  hits.clear();
  ILagCompensation* t = Target();
  return t ? t->OverlapBox(center, halfExtents, rotation, player, hits, layerMask) : 0;
}

bool RunnerLagCompensation::Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                                    PlayerRef player, LagCompensatedHit& hit, int layerMask) {
  hit = LagCompensatedHit{};
  ILagCompensation* t = Target();
  return t ? t->Raycast(origin, direction, length, player, hit, layerMask) : false;
}

int RunnerLagCompensation::RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                                      PlayerRef player, std::vector<LagCompensatedHit>& hits, int layerMask) {
  hits.clear();
  ILagCompensation* t = Target();
  return t ? t->RaycastAll(origin, direction, length, player, hits, layerMask) : 0;
}

}  // namespace net
