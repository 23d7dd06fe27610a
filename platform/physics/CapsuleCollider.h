#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// An upright capsule: a circle on the plane, `Height` tall (caps included).
class CapsuleCollider : public Collider {
 public:
  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  float GetHeight() const { return _height; }
  void SetHeight(float height);

 protected:
  ShapeSize WorldSize(const engine::Vector3& lossyScale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
};

}  // namespace physics
