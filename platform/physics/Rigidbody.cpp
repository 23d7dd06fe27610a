/*
 * Passes a body's enabling, disabling, kinematic switch and teleport on to the one PhysicsWorld,
 * which keeps the matching bodies.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (_isKinematic == isKinematic) return;
  _isKinematic = isKinematic;
  // Without a slot only the flag changes here.
  if (_slot) PhysicsWorld::Get().UpdateBodyType(this);
}

void Rigidbody::Teleport(const engine::Vector3& position) {
  GetTransform().SetPosition(position);
  // Without this, queries would see the old place until the next step.
  PhysicsWorld::Get().SyncTransform(GetGameObject());
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddRigidbody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveRigidbody(this); }

}  // namespace physics
