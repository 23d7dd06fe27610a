#include "platform/engine/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/Debug.h"
#include "platform/engine/LiveHooks.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
std::vector<std::unique_ptr<GameObject>>& Objects() {
  static std::vector<std::unique_ptr<GameObject>> o;
  return o;
}
// Behaviours in creation order; entries become null when destroyed and are compacted at frame end.
std::vector<Component*>& Behaviours() {
  static std::vector<Component*> b;
  return b;
}
// The components a pass visits, in creation order, kept up to date as components are added,
// enabled, disabled, started, activated, moved or destroyed: the passes never look at the hundreds
// of pooled, inactive objects a match keeps. Waiting: active and enabled, not started. Updating and
// late updating: active, enabled, started, and with a callback of their own for that pass.
struct PassList {
  std::vector<Component*> Items;
  uint64_t Version = 0;  // bumped on every change, so a pass in progress finds its place again
};
PassList g_waiting, g_updating, g_lateUpdating;
uint64_t g_nextOrder = 1;
uint64_t g_componentsVersion = 1;
struct PendingDestroy {
  uint32_t Index, Generation;
  Object* Ptr;
  double At;
};
std::vector<PendingDestroy>& Pending() {
  static std::vector<PendingDestroy> p;
  return p;
}
int g_activeScene = 1;
bool g_needsCompact = false;

size_t LowerBound(const std::vector<Component*>& items, uint64_t order) {
  auto it = std::lower_bound(items.begin(), items.end(), order,
                             [](const Component* c, uint64_t o) { return World::OrderOf(c) < o; });
  return static_cast<size_t>(it - items.begin());
}
void SetMember(PassList& list, bool& member, bool wanted, Component* c) {
  if (member == wanted) return;
  member = wanted;
  ++list.Version;
  auto& items = list.Items;
  const uint64_t order = World::OrderOf(c);
  if (wanted) {
    // Most additions are the newest component.
    if (items.empty() || World::OrderOf(items.back()) < order)
      items.push_back(c);
    else
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(LowerBound(items, order)), c);
  } else {
    const size_t i = LowerBound(items, order);
    if (i < items.size() && items[i] == c) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
// Visits the list's members in creation order, each as it is when its turn comes: one removed or
// added before its turn during the pass is skipped or visited; those from `limit` on are left out.
template <class Fn>
void Visit(PassList& list, uint64_t limit, Fn&& fn) {
  size_t i = 0;
  uint64_t seen = list.Version;
  while (i < list.Items.size()) {
    Component* c = list.Items[i];
    const uint64_t order = World::OrderOf(c);
    if (order >= limit) break;
    fn(c);
    if (list.Version != seen) {
      seen = list.Version;
      i = LowerBound(list.Items, order + 1);
    } else {
      ++i;
    }
  }
}

bool Live(const PendingDestroy& p) { return detail::HandleTable::Get(p.Index, p.Generation) != nullptr; }

std::vector<detail::LiveHook>& LiveHooks() {
  static std::vector<detail::LiveHook> hooks;
  return hooks;
}
}  // namespace

bool detail::AddLiveHook(LiveHook hook) {
  LiveHooks().push_back(hook);
  return true;
}

void detail::RunLiveHooks(Component* component, bool live) {
  for (LiveHook hook : LiveHooks()) hook(component, live);
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* raw = go.get();
  raw->_sceneHandle = g_activeScene;
  auto t = std::make_unique<Transform>();
  raw->_transform = t.get();
  t->_gameObject = raw;
  t->_awoken = true;
  t->_started = true;
  raw->_components.push_back(std::move(t));
  Objects().push_back(std::move(go));
  if (parent) raw->_transform->SetParent(parent, false);
  return raw;
}

void World::Refresh(Component* c) {
  if (!c->_order) return;  // transforms
  const bool live = c->_enabled && !c->_destroyed && c->_gameObject->_activeInHierarchy;
  detail::RunLiveHooks(c, live);
  SetMember(g_waiting, c->_waiting, live && !c->_started, c);
  SetMember(g_updating, c->_updating, live && c->_started && c->_hasUpdate, c);
  SetMember(g_lateUpdating, c->_lateUpdating, live && c->_started && c->_hasLateUpdate, c);
}

void World::RefreshHierarchy(GameObject* go) {
  const Transform* parent = go->_transform->_parent;
  const bool active = go->_activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
  if (active == go->_activeInHierarchy) return;
  go->_activeInHierarchy = active;
  for (auto& c : go->_components) Refresh(c.get());
  for (Transform* ch : go->_transform->_children) RefreshHierarchy(&ch->GetGameObject());
}

void World::AttachComponent(GameObject* go, std::unique_ptr<Component> comp) {
  Component* c = comp.get();
  c->_gameObject = go;
  c->_order = g_nextOrder++;
  go->_components.push_back(std::move(comp));
  c->_behaviourIndex = Behaviours().size();
  Behaviours().push_back(c);
  ++g_componentsVersion;
  Refresh(c);
  if (go->ActiveInHierarchy() && !go->IsDestroyRequested()) {
    c->_awoken = true;
    c->Awake();
    if (c->_enabled && !c->_destroyed && go->ActiveInHierarchy()) {
      c->_enableCalled = true;
      c->OnEnable();
    }
  }
}

void World::Activate(GameObject* go) {
  // Every object of the subtree that is now active in the hierarchy wakes and enables.
  if (!go->ActiveInHierarchy()) return;
  auto comps = std::vector<Component*>();
  for (auto& c : go->_components) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->_destroyed || dynamic_cast<Transform*>(c)) continue;
    if (!c->_awoken) {
      c->_awoken = true;
      c->Awake();
    }
    if (c->_enabled && !c->_enableCalled && go->ActiveInHierarchy()) {
      c->_enableCalled = true;
      c->OnEnable();
    }
  }
  auto children = go->_transform->Children();
  for (Transform* ch : children)
    if (ch->GetGameObject()._activeSelf) Activate(&ch->GetGameObject());
}

void World::CallDisable(Component* c) {
  if (!c->_enableCalled) return;
  c->_enableCalled = false;
  c->OnDisable();
  Routines::StopAllOf(c);
}

void World::Deactivate(GameObject* go) {
  auto children = go->_transform->Children();
  std::vector<Component*> comps;
  for (auto& c : go->_components) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->_destroyed) CallDisable(c);
  for (Transform* ch : children) Deactivate(&ch->GetGameObject());
}

void World::SetActive(GameObject* go, bool active) {
  if (go->_activeSelf == active) return;
  bool wasActive = go->ActiveInHierarchy();
  go->_activeSelf = active;
  RefreshHierarchy(go);
  bool nowActive = go->ActiveInHierarchy();
  if (wasActive && !nowActive)
    Deactivate(go);
  else if (!wasActive && nowActive)
    Activate(go);
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->_enabled == enabled) return;
  c->_enabled = enabled;
  Refresh(c);
  if (!c->_gameObject->ActiveInHierarchy() || c->_destroyed) return;
  if (enabled) {
    if (!c->_awoken) {
      c->_awoken = true;
      c->Awake();
    }
    if (!c->_enableCalled && c->_enabled) {
      c->_enableCalled = true;
      c->OnEnable();
    }
  } else {
    CallDisable(c);
  }
}

void World::Destroy(Object* obj, float delay) {
  if (!obj || obj->_destroyRequested) return;
  if (delay > 0) {
    // A later plain Destroy still wins; the delayed one is dropped if the object is gone by then.
    Pending().push_back({obj->HandleIndex(), obj->HandleGeneration(), obj, Time::GameTime() + delay});
    return;
  }
  obj->_destroyRequested = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Children go with their parent.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->_destroyRequested = true;
      for (auto& c : g->_components) c->_destroyRequested = true;
      for (Transform* ch : g->_transform->Children()) stack.push_back(&ch->GetGameObject());
    }
  }
  Pending().push_back({obj->HandleIndex(), obj->HandleGeneration(), obj, -1});
}

void World::Unlist(Component* c) {
  // Before any early return: a type's cached list must never keep a component that is freed next.
  ++g_componentsVersion;
  auto& b = Behaviours();
  if (!c->_order || c->_behaviourIndex >= b.size() || b[c->_behaviourIndex] != c) return;
  b[c->_behaviourIndex] = nullptr;
  g_needsCompact = true;
}

void World::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogWarning("A transform cannot be destroyed on its own; destroy its object");
    return;
  }
  CallDisable(c);
  c->_destroyed = true;
  Refresh(c);
  Routines::StopAllOf(c);
  if (c->_awoken) c->OnDestroy();
  Unlist(c);
  auto& comps = c->_gameObject->_components;
  auto cit = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (cit != comps.end()) comps.erase(cit);
}

void World::DestroyNow(GameObject* go) {
  // Torn down again from inside its own teardown (a handler destroying it or a parent at once), the
  // object would free the components the outer teardown still walks.
  static std::vector<GameObject*> tearingDown;
  if (std::find(tearingDown.begin(), tearingDown.end(), go) != tearingDown.end()) {
    Debug::Assert(false, "An object was destroyed at once from inside its own teardown");
    return;
  }
  tearingDown.push_back(go);
  go->_destroyRequested = true;
  // Children first so parents can still be read while children tear down.
  auto children = go->_transform->Children();
  for (Transform* ch : children) DestroyNow(&ch->GetGameObject());
  std::vector<Component*> comps;
  for (auto& c : go->_components) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->_destroyed) continue;
    c->_destroyRequested = true;
    CallDisable(c);
  }
  for (Component* c : comps) {
    if (c->_destroyed || dynamic_cast<Transform*>(c)) continue;
    c->_destroyed = true;
    Refresh(c);
    Routines::StopAllOf(c);
    if (c->_awoken) c->OnDestroy();
  }
  for (Component* c : comps) Unlist(c);
  if (Transform* p = go->_transform->_parent) {
    auto& sib = p->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), go->_transform), sib.end());
    go->_transform->_parent = nullptr;
    go->_transform->TouchRotation();
  }
  tearingDown.erase(std::find(tearingDown.begin(), tearingDown.end(), go));
  auto& objs = Objects();
  auto it = std::find_if(objs.begin(), objs.end(), [go](auto& p) { return p.get() == go; });
  if (it != objs.end()) {
    auto holder = std::move(*it);
    objs.erase(it);
    holder.reset();
  }
}

void World::DestroyImmediate(GameObject* go) {
  if (go) DestroyNow(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  GameObject* root = &go->GetTransform().GetRoot()->GetGameObject();
  root->_sceneHandle = -1;
}

void World::RunStartsAndUpdates() {
  // Components added during the Start pass start in the next frame.
  Visit(g_waiting, g_nextOrder, [](Component* c) {
    c->_started = true;
    Refresh(c);
    c->Start();
  });
  Visit(g_updating, g_nextOrder, [](Component* c) { c->Update(); });
}

void World::RunLateUpdates() {
  Visit(g_lateUpdating, g_nextOrder, [](Component* c) { c->LateUpdate(); });
}

void World::FlushDestroys() {
  // Destroys requested by OnDestroy handlers are flushed in the same pass.
  for (int guard = 0; guard < 64; ++guard) {
    auto& pending = Pending();
    if (pending.empty()) break;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    double now = Time::GameTime();
    for (auto& p : pending) {
      if (!Live(p)) continue;
      if (p.At < 0 || p.At <= now + 1e-5)
        due.push_back(p);
      else
        later.push_back(p);
    }
    pending = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      if (!Live(p)) continue;
      if (auto* go = dynamic_cast<GameObject*>(p.Ptr))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(p.Ptr))
        DestroyComponentNow(c);
    }
  }
  if (g_needsCompact) {
    auto& b = Behaviours();
    size_t kept = 0;
    for (size_t i = 0; i < b.size(); ++i)
      if (b[i]) {
        b[i]->_behaviourIndex = kept;
        b[kept++] = b[i];
      }
    b.resize(kept);
    g_needsCompact = false;
  }
}

std::vector<Component*> World::AllComponents() {
  std::vector<Component*> out;
  out.reserve(Behaviours().size());
  for (Component* c : Behaviours())
    if (c && !c->_destroyed && !c->_destroyRequested) out.push_back(c);
  return out;
}

uint64_t World::ComponentsVersion() { return g_componentsVersion; }

std::vector<GameObject*> World::AllObjects() {
  std::vector<GameObject*> out;
  for (auto& o : Objects())
    if (!o->_destroyRequested) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::RootObjectsOfScene(int sceneHandle) {
  std::vector<GameObject*> out;
  for (auto& o : Objects())
    if (!o->_transform->_parent && o->_sceneHandle == sceneHandle) out.push_back(o.get());
  return out;
}

size_t World::ObjectCount() { return Objects().size(); }

void World::Clear() {
  for (int guard = 0; guard < 16 && !Objects().empty(); ++guard) {
    std::vector<GameObject*> roots;
    for (auto& o : Objects())
      if (!o->_transform->_parent) roots.push_back(o.get());
    for (GameObject* r : roots) {
      bool stillThere = std::any_of(Objects().begin(), Objects().end(), [r](auto& p) { return p.get() == r; });
      if (stillThere) DestroyNow(r);
    }
  }
  Objects().clear();
  Behaviours().clear();
  ++g_componentsVersion;
  for (PassList* list : {&g_waiting, &g_updating, &g_lateUpdating}) {
    list->Items.clear();
    ++list->Version;
  }
  Pending().clear();
  g_needsCompact = false;
  g_activeScene = 1;
}

int World::ActiveSceneHandle() { return g_activeScene; }
void World::SetActiveSceneHandle(int handle) { g_activeScene = handle; }

GameObject* FindObjectByName(const std::string& name) {
  for (GameObject* o : World::AllObjects())
    if (o->ActiveInHierarchy() && o->GetName() == name) return o;
  return nullptr;
}

}  // namespace engine
