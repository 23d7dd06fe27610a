#pragma once
// A collider on the ground plane. Box2D holds it as a circle (spheres, capsules) or a yawed
// rectangle (boxes) on a body that follows the object's transform; the height stays on the
// transform, and a vertical range decides whether a query at some height sees the collider.
//
// While active and enabled the collider is in the physics world: on its object's Rigidbody when
// the object has one, else on a static body of its own. It is on its object's layer.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace physics {

class Rigidbody;
class PhysicsWorld;
struct ShapeView;
namespace detail {
struct BodySlot;
}

class Collider : public engine::Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger);
  // Centre in the object's local space.
  const engine::Vector3& GetCenter() const { return _center; }
  void SetCenter(const engine::Vector3& center);

  // By default the collider spans its shape's own height around its world centre (a sphere
  // +-radius, a box +-size.y/2, a capsule +-height/2). A set range spans [bottom, top] above the
  // object's world y instead.
  void SetHeightRange(float bottom, float top);
  void ClearHeightRange();
  bool HasHeightRange() const { return _hasHeightRange; }

  // As the queries see it, from the last synchronisation.
  engine::Vector3 WorldCenter() const { return {_cx, _cy, _cz}; }
  float WorldBottom() const { return _yMin; }
  float WorldTop() const { return _yMax; }
  bool IsInWorld() const { return _slot != nullptr; }
  Rigidbody* GetAttachedRigidbody() const;
  // Creation order; ties between hits keep the lower one.
  uint64_t Serial() const { return _serial; }

 protected:
  Collider();

  // The shape in world units for the object's scale.
  struct ShapeSize {
    bool IsBox = false;
    float Radius = 0;
    float HalfX = 0, HalfZ = 0;
    float HalfHeight = 0;
  };
  virtual ShapeSize WorldSize(const engine::Vector3& lossyScale) const = 0;
  // Subclasses call this after a size change.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct ShapeView;

  bool _isTrigger = false;
  engine::Vector3 _center{};
  bool _hasHeightRange = false;
  float _rangeBottom = 0, _rangeTop = 0;
  uint64_t _serial = 0;

  // World state, owned by PhysicsWorld.
  detail::BodySlot* _slot = nullptr;
  int _bucketLayer = -1;  // the layer list of PhysicsWorld it is filed in while in the world
  size_t _bucketIndex = 0;
  void* _fixture = nullptr;
  ShapeSize _size{};
  float _offX = 0, _offZ = 0;  // centre in the body's frame
  float _offY = 0;             // centre height above the object's y
  float _cx = 0, _cy = 0, _cz = 0;
  float _c = 1, _s = 0;  // world rotation on the plane
  float _yMin = 0, _yMax = 0;
};

}  // namespace physics
