#pragma once
// The registry of live objects and the lifecycle dispatcher. Game code uses the free functions below
// and the GameObject / Component API; the main loop calls the phase functions.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class World {
 public:
  static GameObject* CreateObject(const std::string& name, Transform* parent);
  static void AttachComponent(GameObject* go, std::unique_ptr<Component> comp);
  // The object's active-in-hierarchy flag (and its subtree's) after a change of parent.
  static void RefreshHierarchy(GameObject* go);
  // Creation order of a component (0 for transforms, which no pass visits).
  static uint64_t OrderOf(const Component* c) { return c->_order; }

  // Deferred to the end of the frame; idempotent. A delay in game seconds waits first.
  static void Destroy(Object* obj, float delay = 0);
  // Now, with OnDisable / OnDestroy (scene unload, shutdown).
  static void DestroyImmediate(GameObject* go);
  static void DontDestroyOnLoad(GameObject* go);

  static void SetActive(GameObject* go, bool active);
  static void SetEnabled(Component* c, bool enabled);

  // Main-loop phases.
  static void RunStartsAndUpdates();
  static void RunLateUpdates();
  static void FlushDestroys();

  // Every live, not destroyed component in creation order (a copy).
  static std::vector<Component*> AllComponents();
  static std::vector<GameObject*> AllObjects();
  static std::vector<GameObject*> RootObjectsOfScene(int sceneHandle);
  static size_t ObjectCount();
  static void Clear();

  static int ActiveSceneHandle();
  static void SetActiveSceneHandle(int handle);

 private:
  static void Activate(GameObject* go);
  static void Deactivate(GameObject* go);
  static void DestroyNow(GameObject* go);
  static void DestroyComponentNow(Component* c);
  static void CallDisable(Component* c);
  // Files the component in the pass lists its state calls for.
  static void Refresh(Component* c);
  static void Unlist(Component* c);
};

inline void Destroy(Object* obj, float delay = 0) { World::Destroy(obj, delay); }
template <class T>
void Destroy(const Ref<T>& r, float delay = 0) {
  if (T* p = r.Get()) World::Destroy(p, delay);
}
inline void DontDestroyOnLoad(GameObject* go) { World::DontDestroyOnLoad(go); }

// The first active component of type T, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : World::AllComponents()) {
    if (!includeInactive && !c->GetGameObject().ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : World::AllComponents()) {
    if (!includeInactive && !c->GetGameObject().ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}
// The first active object with this name.
GameObject* FindObjectByName(const std::string& name);

}  // namespace engine
