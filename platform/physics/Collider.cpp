/*
 * Setters store their value and then call ShapeChanged, which has the physics world rebuild the
 * collider if it is in there. Enabling and disabling add and remove it. A set slot pointer marks
 * membership, so changes made outside the world are just stored.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BodySlot.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

Collider::Collider() : _serial(PhysicsWorld::Get().NextSerial()) {}

Collider::~Collider() {
  if (_slot) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  ShapeChanged();
}

void Collider::SetCenter(const engine::Vector3& center) {
  _center = center;
  ShapeChanged();
}

void Collider::SetHeightRange(float bottom, float top) {
  _hasHeightRange = true;
  // Bounds given in reverse order are swapped, so the bottom never lies above the top.
  _rangeBottom = bottom < top ? bottom : top;
  _rangeTop = bottom < top ? top : bottom;
  ShapeChanged();
}

void Collider::ClearHeightRange() {
  _hasHeightRange = false;
  ShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const { return _slot ? _slot->Rb : nullptr; }

void Collider::ShapeChanged() {
  if (_slot) PhysicsWorld::Get().RebuildCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

}  // namespace physics
