#pragma once
// Internal to platform/physics: one Box2D body and the colliders on it.
#include <cstddef>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class b2Body;

namespace physics {
class Collider;
class Rigidbody;
}  // namespace physics

namespace physics::detail {

struct BodySlot {
  b2Body* Body = nullptr;
  engine::GameObject* Object = nullptr;
  Rigidbody* Rb = nullptr;  // none for the static body of a collider without a Rigidbody
  std::vector<Collider*> Colliders;
  // The object's pose at the last synchronisation; C and S turn body axes into world axes.
  engine::Vector3 Pos{};
  float C = 1, S = 0;
  engine::Vector3 Scale{1, 1, 1};
  size_t Index = 0;
  // A root object's local pose at the last synchronisation (its world pose): unchanged, no read.
  bool RootPoseKept = false;
  engine::Vector3 RootPosition{}, RootScale{1, 1, 1};
  engine::Quaternion RootRotation{};
  bool WarnedNonFinite = false;
};

}  // namespace physics::detail
