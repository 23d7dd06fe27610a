#pragma once
// The registry of live objects and the lifecycle dispatcher. Game code uses the free functions below
// and the GameObject / Component API; the main loop calls the phase functions.
#include <cstdint>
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
  // Changes whenever a component joins or leaves the registry (not when one is enabled, activated
  // or asked to be destroyed).
  static uint64_t ComponentsVersion();
  // Neither destroyed nor waiting to be.
  static bool IsListedAndLive(const Component* c) { return !c->_destroyed && !c->_destroyRequested; }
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

namespace detail {
// The listed components of type T in creation order, worked out again only after a component
// joined or left the registry: a lookup then tests the few of its type, not every component of the
// scene (a match holds thousands, most of them pooled).
template <class T>
struct Listed {
  Component* AsComponent;
  T* Item;
};
template <class T>
const std::vector<Listed<T>>& ListedOfType() {
  static std::vector<Listed<T>> items;
  static uint64_t version = 0;
  static bool built = false;
  const uint64_t now = World::ComponentsVersion();
  if (!built || version != now) {
    items.clear();
    for (Component* c : World::AllComponents())
      if (auto* t = dynamic_cast<T*>(c)) items.push_back({c, t});
    version = now;
    built = true;
  }
  return items;
}
}  // namespace detail

// The first active component of type T, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (const detail::Listed<T>& l : detail::ListedOfType<T>()) {
    if (!World::IsListedAndLive(l.AsComponent)) continue;
    if (!includeInactive && !l.AsComponent->GetGameObject().ActiveInHierarchy()) continue;
    return l.Item;
  }
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (const detail::Listed<T>& l : detail::ListedOfType<T>()) {
    if (!World::IsListedAndLive(l.AsComponent)) continue;
    if (!includeInactive && !l.AsComponent->GetGameObject().ActiveInHierarchy()) continue;
    out.push_back(l.Item);
  }
  return out;
}
// The first active object with this name.
GameObject* FindObjectByName(const std::string& name);

}  // namespace engine
