#pragma once
// A built Detour navmesh with its queries, and the connected components of its polygons (a flood
// fill over polygon links) for the reachability test.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace nav {

class NavMesh {
 public:
  // Polygons every default filter walks.
  static constexpr unsigned short WalkFlag = 1;

  // Takes ownership of the mesh; components are computed here.
  NavMesh(dtNavMesh* mesh, int costAreas);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  bool IsValid() const { return _query != nullptr; }
  int PolyCount() const { return _polyCount; }
  int CostAreas() const { return _costAreas; }
  engine::Vector3 BoundsMin() const { return _bmin; }
  engine::Vector3 BoundsMax() const { return _bmax; }

  // The nearest point of the mesh to p; false when the mesh is empty.
  bool NearestPoint(const engine::Vector3& p, engine::Vector3& out, uint32_t* polyRef = nullptr) const;
  // Corner points from start to end, both snapped to the mesh. When end cannot be reached the path
  // ends at the reachable point nearest to it and `partial` is set. False when there is no path at all.
  bool FindPath(const engine::Vector3& start, const engine::Vector3& end, std::vector<engine::Vector3>& corners,
                bool* partial = nullptr, const dtQueryFilter* filter = nullptr) const;

  // Component of the polygon nearest p (-1 when the mesh is empty).
  int ComponentOf(const engine::Vector3& p) const;
  int ComponentOfPoly(uint32_t polyRef) const;
  int ComponentCount() const { return _componentCount; }
  // The nearest point to p on the polygons of one component.
  bool NearestPointInComponent(const engine::Vector3& p, int component, engine::Vector3& out) const;
  // The nearest point to `target` on the component of the polygon nearest `start`.
  bool NearestPointReachableFrom(const engine::Vector3& start, const engine::Vector3& target,
                                 engine::Vector3& out) const;
  // Reachability as the bots test it: the point of the start's component nearest to the target lies
  // closer to it than `threshold`, measured on the ground plane (targets stand at their own heights
  // above the mesh).
  bool IsReachable(const engine::Vector3& center, const engine::Vector3& target, float threshold) const;

  dtNavMesh* Detour() const { return _mesh; }
  dtNavMeshQuery* Query() const { return _query; }

 private:
  void ComputeComponents();
  bool FindNearest(const engine::Vector3& p, engine::Vector3& out, uint32_t& polyRef) const;
  bool NearestInComponent(const engine::Vector3& p, int component, const float* halfExtents, engine::Vector3& out,
                          float& horizontalDistance) const;

  dtNavMesh* _mesh = nullptr;
  dtNavMeshQuery* _query = nullptr;
  std::unique_ptr<dtQueryFilter> _filter;
  int _costAreas = 1;
  int _polyCount = 0;
  int _componentCount = 0;
  std::vector<std::vector<int>> _components;  // per tile, per polygon
  engine::Vector3 _bmin{}, _bmax{};

  // The last few nearest-point answers, by the exact point asked: the mesh never changes, and a
  // crowd asks for the same point many times a frame (every enemy chasing one hero).
  struct NearestAnswer {
    engine::Vector3 At{};
    engine::Vector3 Out{};
    uint32_t Ref = 0;
    bool Found = false;
    bool Used = false;
  };
  mutable std::array<NearestAnswer, 8> _nearest{};
  mutable size_t _nearestNext = 0;
};

}  // namespace nav
