#pragma once
// Hit queries made on behalf of a participant. With one peer there is no history to rewind, so an
// implementation answers against the current physics state; `player` is kept so a snapshot could be
// chosen later. platform/physics implements this interface and installs it with
// SetLagCompensationProvider; NetworkRunner::LagCompensation() answers through it.
//
// Contract for implementations:
// - every query clears the caller's list (or hit) before filling it, and returns the hit count
//   (Raycast: whether something was hit);
// - layerMask is a bit set of physics layers (bit n = layer n); -1 means every layer;
// - trigger shapes are included (heal areas and booster points are found by overlap);
// - OverlapSphere / OverlapBox list hits in no promised order; RaycastAll orders by distance and
//   Raycast gives the nearest.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/PlayerRef.h"

namespace net {

class ILagCompensation {
 public:
  virtual ~ILagCompensation() = default;

  virtual int OverlapSphere(const engine::Vector3& center, float radius, PlayerRef player,
                            std::vector<LagCompensatedHit>& hits, int layerMask = -1) = 0;
  virtual int OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                         const engine::Quaternion& rotation, PlayerRef player, std::vector<LagCompensatedHit>& hits,
                         int layerMask = -1) = 0;
  virtual bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float length, PlayerRef player,
                       LagCompensatedHit& hit, int layerMask = -1) = 0;
  virtual int RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                         PlayerRef player, std::vector<LagCompensatedHit>& hits, int layerMask = -1) = 0;
};

// The process-wide implementation every runner uses unless it was given its own. Not owned: the
// installer removes it (passes null) before destroying it. Null means none installed.
void SetLagCompensationProvider(ILagCompensation* provider);
ILagCompensation* GetLagCompensationProvider();

}  // namespace net
