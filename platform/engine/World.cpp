#include "platform/engine/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/Debug.h"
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
// Beside each behaviour, whether it has started: the update passes read this contiguous list rather
// than every component, most of which (pooled objects) never start.
std::vector<uint8_t>& StartedFlags() {
  static std::vector<uint8_t> f;
  return f;
}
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
// Something may have become active and enabled since the last Start pass (an attach, an activation,
// an enable, a reparent). Without it the pass is skipped: pooled objects wait inactive by the
// hundred, and checking each of them every frame is most of a headless frame.
bool g_startsPending = true;

bool Live(const PendingDestroy& p) { return detail::HandleTable::Get(p.Index, p.Generation) != nullptr; }
}  // namespace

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

void World::MarkStartsPending() { g_startsPending = true; }

void World::AttachComponent(GameObject* go, std::unique_ptr<Component> comp) {
  g_startsPending = true;
  Component* c = comp.get();
  c->_gameObject = go;
  go->_components.push_back(std::move(comp));
  Behaviours().push_back(c);
  StartedFlags().push_back(0);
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
  if (active) g_startsPending = true;
  bool wasActive = go->ActiveInHierarchy();
  go->_activeSelf = active;
  bool nowActive = go->ActiveInHierarchy();
  if (wasActive && !nowActive)
    Deactivate(go);
  else if (!wasActive && nowActive)
    Activate(go);
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->_enabled == enabled) return;
  if (enabled) g_startsPending = true;
  c->_enabled = enabled;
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

void World::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogWarning("A transform cannot be destroyed on its own; destroy its object");
    return;
  }
  CallDisable(c);
  c->_destroyed = true;
  Routines::StopAllOf(c);
  if (c->_awoken) c->OnDestroy();
  auto& b = Behaviours();
  auto it = std::find(b.begin(), b.end(), c);
  if (it != b.end()) *it = nullptr;
  g_needsCompact = true;
  auto& comps = c->_gameObject->_components;
  auto cit = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (cit != comps.end()) comps.erase(cit);
}

void World::DestroyNow(GameObject* go) {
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
    Routines::StopAllOf(c);
    if (c->_awoken) c->OnDestroy();
  }
  auto& b = Behaviours();
  for (Component* c : comps) {
    auto it = std::find(b.begin(), b.end(), c);
    if (it != b.end()) *it = nullptr;
  }
  g_needsCompact = true;
  if (Transform* p = go->_transform->_parent) {
    auto& sib = p->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), go->_transform), sib.end());
    go->_transform->_parent = nullptr;
  }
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
  auto& b = Behaviours();
  size_t n = b.size();
  if (g_startsPending) {
    g_startsPending = false;
    for (size_t i = 0; i < n; ++i) {
      Component* c = b[i];
      if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
      c->_started = true;
      StartedFlags()[i] = 1;
      c->Start();
    }
  }
  n = b.size();
  const auto& started = StartedFlags();
  for (size_t i = 0; i < n; ++i) {
    if (!started[i]) continue;
    Component* c = b[i];
    if (!c || !c->_started || !c->IsActiveAndEnabled()) continue;
    c->Update();
  }
}

void World::RunLateUpdates() {
  auto& b = Behaviours();
  size_t n = b.size();
  const auto& started = StartedFlags();
  for (size_t i = 0; i < n; ++i) {
    if (!started[i]) continue;
    Component* c = b[i];
    if (!c || !c->_started || !c->IsActiveAndEnabled()) continue;
    c->LateUpdate();
  }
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
    auto& f = StartedFlags();
    size_t kept = 0;
    for (size_t i = 0; i < b.size(); ++i)
      if (b[i]) {
        b[kept] = b[i];
        f[kept] = f[i];
        ++kept;
      }
    b.resize(kept);
    f.resize(kept);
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
  StartedFlags().clear();
  Pending().clear();
  g_needsCompact = false;
  g_startsPending = true;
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
