#pragma once
// The active navmesh and its crowd. The map's spawn scans its geometry ("scan"); Rescan builds the
// last scanned map again. The crowd moves every NavAgent in the engine's Update phase.
#include <memory>

#include "platform/engine/Math.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/MapPlacement.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"

namespace nav {

class Navigation {
 public:
  // Builds the map's navmesh at its placement and makes it the active one; agents move onto it.
  // False (the previous mesh stays) when the build fails.
  static bool Scan(const MapGeometry& map, const MapPlacement& placement, const NavMeshSettings& settings = {});
  static bool Rescan();
  // Makes a built mesh the active one (none clears it).
  static void SetMesh(std::unique_ptr<NavMesh> mesh);
  static NavMesh* Mesh();
  static NavCrowd& Crowd();

  // The active mesh's queries; false when there is none.
  static bool NearestPoint(const engine::Vector3& p, engine::Vector3& out);
  static bool IsReachable(const engine::Vector3& center, const engine::Vector3& target, float threshold);

  // When false the engine no longer moves the crowd (tests step it themselves).
  static void SetAutoUpdate(bool on);
  static bool AutoUpdate();
};

}  // namespace nav
