#pragma once
// One result of a physics query. Handles, so a hit whose object is gone reads as none.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace physics {

struct Hit {
  engine::Ref<physics::Collider> Collider;
  engine::Ref<engine::GameObject> GameObject;
  engine::Ref<engine::Transform> Transform;
  // Rays and casts: where the ray or the sphere touched the collider. Overlaps: the hit object's
  // position.
  engine::Vector3 Point{};
  engine::Vector3 Normal{};
  // Rays and casts: along the ray. Overlaps: straight 3-D distance from the query centre to Point.
  float Distance = 0;
};

}  // namespace physics
