/*
 * Implements the parts of GameObject and Component that need World or the routine scheduler:
 * creation, activation and attaching go through World, and coroutines are started with the
 * component as owner so that StopAllCoroutines can find them.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() {
  // Components go before the object's own handle is released.
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) { return World::CreateObject(name, parent); }

void GameObject::SetActive(bool active) { World::SetActive(this, active); }

// Climbs to the root and reads its handle, so a child's own _sceneHandle plays no part in the
// answer.
int GameObject::SceneHandle() const {
  const Transform* t = _transform;
  while (t->GetParent()) t = t->GetParent();
  return t->GetGameObject()._sceneHandle;
}

void GameObject::Attach(std::unique_ptr<Component> comp) { World::AttachComponent(this, std::move(comp)); }

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::GetName() const { return _gameObject->GetName(); }
void Component::SetEnabled(bool enabled) { World::SetEnabled(this, enabled); }
bool Component::IsActiveAndEnabled() const {
  // The component's own flag is not enough: an object that is inactive in the hierarchy makes this
  // false too.
  return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}
RoutineHandle Component::StartCoroutine(Routine routine) { return Routines::Start(std::move(routine), this); }
void Component::StopCoroutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void Component::StopAllCoroutines() { Routines::StopAllOf(this); }

}  // namespace engine
