#pragma once
// The path graph the shared reachability check reads: the active navmesh, built when the match's map
// spawns. Without a mesh every answer is none, so nothing counts as reachable.
#include <optional>

#include "common/GameContext.h"

class NavMeshPathGraph : public IPathGraphQuery {
 public:
  static NavMeshPathGraph& Shared();

  std::optional<int> NearestNodeArea(const engine::Vector3& point) override;
  std::optional<engine::Vector3> NearestPointInArea(const engine::Vector3& point, int area) override;
};
