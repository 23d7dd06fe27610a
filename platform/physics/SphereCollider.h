#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A sphere, seen by the plane as a circle; the radius grows with the largest axis of the scale.
class SphereCollider : public Collider {
 public:
  float GetRadius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  ShapeSize WorldSize(const engine::Vector3& lossyScale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace physics
