#pragma once
// A component that exists once, made on first use when the scenes hold none, and kept across scene
// loads. A later one destroys its own object.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace Orbelwick::Sonvale {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = _instance.Get()) return t;
    if (T* found = engine::FindObjectOfType<T>(true)) {
      Adopt(found);
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create(T::ObjectName());
    engine::DontDestroyOnLoad(go);
    return go->template AddComponent<T>();
  }
  static bool IsCreated() { return static_cast<bool>(_instance); }

 protected:
  void Awake() override {
    if (_instance && _instance.Get() != this) {
      engine::Destroy(&GetGameObject());
      return;
    }
    Adopt(static_cast<T*>(this));
  }

 private:
  static void Adopt(T* t) {
    _instance = t;
    engine::DontDestroyOnLoad(&t->GetGameObject());
  }
  static inline engine::Ref<T> _instance;
};

}  // namespace Orbelwick::Sonvale
