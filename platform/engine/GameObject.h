#pragma once
// Game objects: a name, an active flag, a layer, a tag, a transform, components and children.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class GameObject : public Object {
 public:
  // A new empty object in the active scene (under parent when given).
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& GetName() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  int GetLayer() const { return _layer; }
  void SetLayer(int layer) {
    if (layer == _layer) return;
    const int old = _layer;
    _layer = layer;
    if (LayerChanged) LayerChanged(*this, old);
  }
  // Told after every layer change (physics keeps its colliders filed by layer).
  static inline void (*LayerChanged)(GameObject& object, int oldLayer) = nullptr;
  const std::string& GetTag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  Transform& GetTransform() const { return *_transform; }
  // The scene the object belongs to (its root's); -1 for objects that survive scene loads.
  int SceneHandle() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto comp = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = comp.get();
    // The passes skip the empty base callbacks of types that do not override them.
    raw->_hasUpdate = OverridesUpdate<T>();
    raw->_hasLateUpdate = OverridesLateUpdate<T>();
    Attach(std::move(comp));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class World;
  GameObject(std::string name);
  void Attach(std::unique_ptr<Component> comp);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  // Whether T has an Update (LateUpdate) of its own or an intermediate base's rather than
  // Component's empty one. Here, a friend of Component, only Component's protected one can be
  // named through T: an override declared protected or private is out of reach, which says so too.
  template <class T>
  static constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
      return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
      return true;
  }
  template <class T>
  static constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
      return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
      return true;
  }

  std::string _name;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;  // kept by World on every SetActive and change of parent
  int _layer = 0;
  std::string _tag = "Untagged";
  int _sceneHandle = 0;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (auto& c : _components) {
    if (c->_destroyed) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : _transform->Children()) {
    child->GetGameObject().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = _transform; t; t = t->GetParent())
    if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
