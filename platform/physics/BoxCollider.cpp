/*
 * Stores the local size and derives world half extents from it and the object's scale.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace physics {

void BoxCollider::SetSize(const engine::Vector3& size) {
  _size = size;
  ShapeChanged();
}

Collider::ShapeSize BoxCollider::WorldSize(const engine::Vector3& s) const {
  ShapeSize out;
  out.IsBox = true;
  // The absolute value keeps mirrored objects valid: size 2 at scale -3 gives a half extent of 3.
  out.HalfX = std::fabs(_size.x * s.x) * 0.5f;
  out.HalfZ = std::fabs(_size.z * s.z) * 0.5f;
  out.HalfHeight = std::fabs(_size.y * s.y) * 0.5f;
  return out;
}

}  // namespace physics
