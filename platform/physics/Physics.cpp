/*
 * Each static call goes straight to the one PhysicsWorld returned by Get(), with its arguments and
 * result unchanged, so all rules on input, order and ties are kept there. The class holds no
 * state, and the first call creates the world if start-up has not done so already.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace physics {

int Physics::OverlapSphere(const engine::Vector3& center, float radius, std::vector<Hit>& hits, int layerMask) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, hits, layerMask);
}
int Physics::OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                        const engine::Quaternion& rotation, std::vector<Hit>& hits, int layerMask) {
  return PhysicsWorld::Get().OverlapBox(center, halfExtents, rotation, hits, layerMask);
}
bool Physics::Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance, Hit& hit,
                      int layerMask) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask);
}
int Physics::RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                        std::vector<Hit>& hits, int layerMask) {
  return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, hits, layerMask);
}
bool Physics::SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction,
                         float maxDistance, Hit& hit, int layerMask) {
  return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, hit, layerMask);
}
// Queries read poses cached in the world, not the transforms. After moving objects, call this or
// SyncTransform before a query that must see the move earlier than the next Simulate.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics::SyncTransform(engine::GameObject& object) { PhysicsWorld::Get().SyncTransform(object); }
void Physics::Simulate(float dt) { PhysicsWorld::Get().Simulate(dt); }

}  // namespace physics
