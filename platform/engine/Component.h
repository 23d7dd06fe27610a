#pragma once
// A behaviour attached to a game object. Lifecycle (see docs/ARCHITECTURE.md):
//   Awake      once, when the object is first active (at AddComponent when it already is)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update (in the update phase of the next frame)
//   Update     every frame while active and enabled
//   LateUpdate every frame after updates, routines and tweens
//   OnDisable  each time it stops being active and enabled (also before destroy); its routines stop
//   OnDestroy  once, at the end of the frame in which Destroy was asked for (if it was ever awake)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  const std::string& GetName() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return _started; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs the routine's first pass at once; it is resumed by the main loop and stopped when this
  // component is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet matched it
  bool _destroyed = false;
  bool _hasUpdate = true;      // overrides Update (else the Update pass skips it)
  bool _hasLateUpdate = true;  // overrides LateUpdate
  bool _waiting = false;       // filed for the Start pass
  bool _updating = false;      // filed for the Update pass
  bool _lateUpdating = false;  // filed for the LateUpdate pass
  uint64_t _order = 0;         // creation order among behaviours; 0 for transforms
  size_t _behaviourIndex = 0;
};

}  // namespace engine
