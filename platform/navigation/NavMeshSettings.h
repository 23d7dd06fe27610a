#pragma once
// How a navmesh is built from map geometry.
#include <cstdint>

namespace nav {

struct NavMeshSettings {
  float CellSize = 0.25f;
  float CellHeight = 0.1f;
  float AgentHeight = 2.0f;
  float AgentRadius = 0.4f;  // the mesh keeps this far from walls
  float AgentMaxClimb = 0.4f;
  float AgentMaxSlope = 45.0f;
  float RegionMinSize = 8;
  float RegionMergeSize = 20;
  float EdgeMaxLen = 12;
  float EdgeMaxError = 1.3f;
  int VertsPerPoly = 6;
  // Polygons get one of these area ids at random, so that agents with different cost filters take
  // different routes.
  int CostAreas = 8;
  uint32_t CostAreaSeed = 1;
};

}  // namespace nav
