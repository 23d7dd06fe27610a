#pragma once
// A moving body for the colliders on the same object. Dynamic bodies are driven by their velocity
// and stopped by walls and other solid bodies; the step writes their position back to the
// transform. Kinematic bodies follow the transform. Rotation always comes from the transform.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace physics {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

class Rigidbody : public engine::Component {
 public:
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool isKinematic);
  // World velocity; the plane uses x and z, y is kept as given.
  engine::Vector3 GetVelocity() const { return _velocity; }
  void SetVelocity(const engine::Vector3& velocity) { _velocity = velocity; }
  // Moves the object and its body at once, without sweeping through what lies between.
  void Teleport(const engine::Vector3& position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool _isKinematic = false;
  engine::Vector3 _velocity{};
  detail::BodySlot* _slot = nullptr;
};

}  // namespace physics
