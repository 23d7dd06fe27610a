#pragma once
// The physics world as the network layer's lag-compensated queries. With one peer there is no
// history: every query answers against the current bodies, whoever `player` is.
#include "platform/net/ILagCompensation.h"

namespace physics {

class LagCompensation : public net::ILagCompensation {
 public:
  int OverlapSphere(const engine::Vector3& center, float radius, net::PlayerRef player,
                    std::vector<net::LagCompensatedHit>& hits, int layerMask = -1) override;
  int OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents, const engine::Quaternion& rotation,
                 net::PlayerRef player, std::vector<net::LagCompensatedHit>& hits, int layerMask = -1) override;
  bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float length, net::PlayerRef player,
               net::LagCompensatedHit& hit, int layerMask = -1) override;
  int RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float length, net::PlayerRef player,
                 std::vector<net::LagCompensatedHit>& hits, int layerMask = -1) override;
};

}  // namespace physics
