#pragma once
// The solid parts of a map as colliders: one static box per wall, on layer "Wall", so walls block
// heroes and line-of-sight rays.
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/MapGeometry.h"

namespace physics {

class MapColliders {
 public:
  // A "Walls" object under the map's root with a child per wall in map-local coordinates, so the
  // walls turn with the map. Returns the "Walls" object.
  static engine::GameObject* SpawnWalls(const nav::MapGeometry& map, engine::Transform& mapRoot);
};

}  // namespace physics
