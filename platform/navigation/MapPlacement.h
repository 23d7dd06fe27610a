#pragma once
// Where a map sits in the world. Map content is authored in map-local coordinates; the match spawns
// every map at the world origin turned by yaw -45 degrees, and the navmesh is built after that
// placement because a Detour mesh cannot be turned once built.
#include "platform/engine/Math.h"

namespace nav {

struct MapPlacement {
  engine::Vector3 Position{};
  float Yaw = 0;  // degrees about the vertical axis

  // The placement every match uses.
  static MapPlacement MatchSpawn() { return {engine::Vector3{}, -45.0f}; }

  engine::Quaternion Rotation() const { return engine::Quaternion::Euler(0, Yaw, 0); }
  engine::Vector3 ToWorld(const engine::Vector3& local) const { return Position + Rotation() * local; }
  float ToWorldYaw(float localYaw) const { return Yaw + localYaw; }
};

}  // namespace nav
