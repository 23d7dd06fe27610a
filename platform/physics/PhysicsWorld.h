#pragma once
// The one Box2D world on the ground plane: world (x, z) is Box2D (x, y), world yaw is minus the
// Box2D angle. It owns the bodies of every collider in the scene and answers the queries.
//
// Each frame, at the start of the Input phase (before the network ticks), Simulate() brings every
// body to its object's transform, steps the dynamic bodies by the frame's delta time and writes their
// positions back. Queries between two steps see the bodies as that step left them; code that moves
// an object and must be seen at once calls SyncTransform (Rigidbody::Teleport does).
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Hit.h"

class b2World;

namespace net {
class ILagCompensation;
}

namespace physics {

class Collider;
class Rigidbody;
namespace detail {
struct BodySlot;
}

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // Sphere overlap: colliders whose circle and height range meet the sphere's. The list is cleared
  // first and filled in collider creation order; the return value is the hit count.
  int OverlapSphere(const engine::Vector3& center, float radius, std::vector<Hit>& hits, int layerMask = -1);
  // Box overlap with half extents, turned by the rotation's yaw.
  int OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents, const engine::Quaternion& rotation,
                 std::vector<Hit>& hits, int layerMask = -1);
  // The nearest hit along the ray; of hits at the same distance the earlier-created collider.
  // A collider containing the origin is not hit. The height test is made where the ray enters the
  // collider's outline on the plane (a ray straight up or down enters through its bottom or top).
  bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance, Hit& hit,
               int layerMask = -1);
  // Every hit along the ray, nearest first (ties in creation order).
  int RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                 std::vector<Hit>& hits, int layerMask = -1);
  // The first collider a sphere moving along the ray touches. Colliders the sphere already
  // overlaps at the start are not hit.
  bool SphereCast(const engine::Vector3& origin, float radius, const engine::Vector3& direction, float maxDistance,
                  Hit& hit, int layerMask = -1);

  // Whether queries report trigger colliders (they do unless told otherwise).
  bool QueriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool v) { _queriesHitTriggers = v; }

  // Bodies follow transforms, the dynamic ones move by dt, transforms follow the dynamic ones.
  void Simulate(float dt);
  // Bodies follow transforms, without stepping.
  void SyncTransforms();
  // One object's bodies follow its transform now.
  void SyncTransform(engine::GameObject& object);
  // When false the engine's Input phase no longer calls Simulate (tests drive it themselves).
  void SetAutoSimulation(bool on) { _autoSimulation = on; }
  bool AutoSimulation() const { return _autoSimulation; }

  size_t ColliderCount() const { return _colliderCount; }
  size_t BodyCount() const { return _slots.size(); }
  net::ILagCompensation& LagCompensation() { return *_lagCompensation; }

  // Components call these.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void RebuildCollider(Collider* c);
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);
  void UpdateBodyType(Rigidbody* rb);
  uint64_t NextSerial() { return ++_serialCounter; }

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  void Reset();
  detail::BodySlot* CreateSlot(engine::GameObject* object, Rigidbody* rb);
  void DestroySlot(detail::BodySlot* slot);
  void AttachFixture(Collider* c, detail::BodySlot* slot);
  void DetachFixture(Collider* c);
  void ReadPose(detail::BodySlot* slot);
  void SyncSlot(detail::BodySlot* slot);
  void UpdateCaches(detail::BodySlot* slot);
  bool Passes(const Collider* c, int layerMask) const;
  void File(Collider* c, int layer);
  void Unfile(Collider* c);
  void ObjectLayerChanged(engine::GameObject& object);
  // The colliders of the mask's layers when they are few (a search for the heroes among hundreds of
  // enemies then never visits the enemies); false when the tree query is cheaper.
  template <class F>
  bool ScanSmallLayers(int layerMask, F test);
  void FillHits(std::vector<Hit>& hits, const engine::Vector3& center);

  std::unique_ptr<b2World> _world;
  std::vector<std::unique_ptr<detail::BodySlot>> _slots;
  std::vector<Collider*> _found;  // scratch of the overlap queries
  std::array<std::vector<Collider*>, 32> _byLayer;
  std::unique_ptr<net::ILagCompensation> _lagCompensation;
  size_t _colliderCount = 0;
  uint64_t _serialCounter = 0;
  bool _queriesHitTriggers = true;
  bool _autoSimulation = true;
  bool _stepping = false;
};

}  // namespace physics
