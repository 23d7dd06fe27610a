#pragma once
// The runner's front for hit queries: clears the caller's list, then asks the runner's own
// implementation or the process-wide one; with neither it answers nothing and says so once.
#include "platform/net/ILagCompensation.h"

namespace net {

class RunnerLagCompensation : public ILagCompensation {
 public:
  void SetOverride(ILagCompensation* implementation) { _override = implementation; }

  int OverlapSphere(const engine::Vector3& center, float radius, PlayerRef player, std::vector<LagCompensatedHit>& hits,
                    int layerMask = -1) override;
  int OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents, const engine::Quaternion& rotation,
                 PlayerRef player, std::vector<LagCompensatedHit>& hits, int layerMask = -1) override;
  bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float length, PlayerRef player,
               LagCompensatedHit& hit, int layerMask = -1) override;
  int RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float length, PlayerRef player,
                 std::vector<LagCompensatedHit>& hits, int layerMask = -1) override;

 private:
  ILagCompensation* Target();
  ILagCompensation* _override = nullptr;
  bool _missingLogged = false;
};

}  // namespace net
