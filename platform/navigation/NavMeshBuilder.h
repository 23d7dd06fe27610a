#pragma once
// Builds a navmesh with Recast from a map's floor and walls, in world space after the map's
// placement. Wall boxes are solid to the mesh (their tops are not walkable).
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/MapPlacement.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"

namespace nav {

class NavMeshBuilder {
 public:
  // Triangles in world space; Walkable false marks solid obstacle triangles.
  struct Input {
    std::vector<float> Vertices;          // x, y, z per vertex
    std::vector<int> Triangles;           // three vertex indices per triangle
    std::vector<unsigned char> Walkable;  // one per triangle
    void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
                 bool walkable);
    void AddBox(const engine::Vector3& center, const engine::Vector3& size, const engine::Quaternion& rotation,
                bool walkable);
  };

  static Input FromMap(const MapGeometry& map, const MapPlacement& placement);
  // None (and a logged error) when the input is empty or Recast fails.
  static std::unique_ptr<NavMesh> Build(const Input& input, const NavMeshSettings& settings = {});
  static std::unique_ptr<NavMesh> Build(const MapGeometry& map, const MapPlacement& placement,
                                        const NavMeshSettings& settings = {});
};

}  // namespace nav
