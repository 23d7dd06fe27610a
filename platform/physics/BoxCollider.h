#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A box turned with its object's yaw; pitch and roll are not seen by the plane.
class BoxCollider : public Collider {
 public:
  const engine::Vector3& GetSize() const { return _size; }
  void SetSize(const engine::Vector3& size);

 protected:
  ShapeSize WorldSize(const engine::Vector3& lossyScale) const override;

 private:
  engine::Vector3 _size{1, 1, 1};
};

}  // namespace physics
