/*
 * Stores the capsule's local measures and scales them to world units on request.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace physics {

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

Collider::ShapeSize CapsuleCollider::WorldSize(const engine::Vector3& s) const {
  ShapeSize out;
  out.Radius = _radius * std::max(std::fabs(s.x), std::fabs(s.z));
  // Never less than the radius: at unit scale, height 1 with radius 0.8 gives 0.8, not 0.5.
  out.HalfHeight = std::max(_height * std::fabs(s.y) * 0.5f, out.Radius);
  return out;
}

}  // namespace physics
