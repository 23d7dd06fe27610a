/*
 * Builds one box collider object per map wall, grouped under a common parent below the map root.
 * Positions and yaw are set as local values, so the walls are placed relative to that root.
 */
#include "platform/physics/MapColliders.h"

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace physics {

// Header-only use of the map struct: physics does not link the navigation library.
engine::GameObject* MapColliders::SpawnWalls(const nav::MapGeometry& map, engine::Transform& mapRoot) {
  engine::GameObject* walls = engine::GameObject::Create("Walls", &mapRoot);
  walls->SetLayer(LayerMask::Wall);
  for (size_t i = 0; i < map.Walls.size(); ++i) {
    const auto& w = map.Walls[i];
    engine::GameObject* wall = engine::GameObject::Create("Wall " + std::to_string(i), &walls->GetTransform());
    // Set on each wall because a collider uses its own object's layer.
    wall->SetLayer(LayerMask::Wall);
    wall->GetTransform().SetLocalPosition(w.Center);
    wall->GetTransform().SetLocalEulerAngles({0, w.Yaw, 0});
    wall->AddComponent<BoxCollider>()->SetSize(w.Size);
  }
  return walls;
}

}  // namespace physics
