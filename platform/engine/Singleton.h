#pragma once
// Scene singletons: the first instance becomes Instance when it wakes; a later duplicate destroys its
// own object. Persistent ones also survive scene loads. `T::Instance()` is this one, inherited: a
// singleton class declares no Instance() of its own.
#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace engine {

template <class T>
class Singleton {
 public:
  static T* Instance() { return _instance.Get(); }
  static bool HasInstance() { return static_cast<bool>(_instance); }

 protected:
  // Call from Awake. False when this one is a duplicate and is being destroyed.
  bool ClaimInstance(T* self, bool persistent = false) {
    if (_instance && _instance.Get() != self) {
      Destroy(&self->GetGameObject());
      return false;
    }
    _instance = self;
    if (persistent) DontDestroyOnLoad(&self->GetGameObject());
    return true;
  }
  void ReleaseInstance(T* self) {
    if (_instance.Get() == self) _instance.Reset();
  }

 private:
  static inline Ref<T> _instance;
};

}  // namespace engine
