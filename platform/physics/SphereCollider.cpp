/*
 * Gives a sphere's scaled size and reports radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace physics {

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

Collider::ShapeSize SphereCollider::WorldSize(const engine::Vector3& s) const {
  // Absolute values keep mirrored scales positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  ShapeSize out;
  out.Radius = _radius * scale;
  out.HalfHeight = out.Radius;
  return out;
}

}  // namespace physics
