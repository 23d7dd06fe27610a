/*
 * A stateless static front for the physics world: callers pass in the result objects, and a query
 * that is given no mask looks at all layers.
 */
#pragma once
// The queries as game code calls them; see PhysicsWorld for what each one promises.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Hit.h"
#include "platform/physics/LayerMask.h"

namespace physics {

class Physics {
 public:
  static constexpr int AllLayers = LayerMask::Everything;

  // Clears hits before filling it and returns its new size, so a reused vector keeps its memory.
  static int OverlapSphere(const engine::Vector3& center, float radius, std::vector<Hit>& hits,
                           int layerMask = AllLayers);
  static int OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                        const engine::Quaternion& rotation, std::vector<Hit>& hits, int layerMask = AllLayers);
  static bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance, Hit& hit,
                      int layerMask = AllLayers);
  static int RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                        std::vector<Hit>& hits, int layerMask = AllLayers);
  static bool SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                         float maxDistance, Hit& hit, int layerMask = AllLayers);

  static void SyncTransforms();
  // Cheaper than SyncTransforms when one object moved: only its own body and those of colliders
  // below it are re-read.
  static void SyncTransform(engine::GameObject& object);
  static void Simulate(float dt);
};

}  // namespace physics
