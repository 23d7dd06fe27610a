/*
 * Hands out and takes back networked instances through one queue per template, with a child object
 * per template as the parent of what waits there. CreateObjectPoolsAtStartup has to run before the
 * first spawn, since a template without a queue is simply instantiated and later destroyed.
 * AcquireInstance and ReleaseInstance then move instances between the queue and the game, and
 * DestroyPoolObjects empties everything so that the next start can fill it anew.
 */
#include "match/BasicNetworkPooler.h"

#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkObject.h"

void BasicNetworkPooler::Awake() { ClaimInstance(this); }

// The base is named in full because this class has a ReleaseInstance of its own, for network
// objects, which hides the singleton's.
void BasicNetworkPooler::OnDestroy() { engine::Singleton<BasicNetworkPooler>::ReleaseInstance(this); }

void BasicNetworkPooler::CreateObjectPoolsAtStartup() {
  for (const std::string& name : _poolObjectsData.AllInOrder()) {
    net::NetworkPrefabRef prefab = net::NetworkPrefabRef::FromName(name);
    // The directory has to exist before the pool is filled, or the instances would be placed
    // directly under the pooler.
    CreatePoolDirectory(prefab);
    ExpandPool(prefab, _defaultPoolSize);
  }
}

engine::Transform* BasicNetworkPooler::GetPoolDirectory(net::NetworkPrefabRef prefab) {
  const std::string& name = prefab.Name();
  for (engine::Transform* child : GetTransform().Children()) {
    engine::GameObject& go = child->GetGameObject();
    // Directories of the last match linger until the end of the frame of their shutdown.
    if (go.IsDestroyRequested()) continue;
    if (go.GetName() == name) return child;
  }
  // The pooler itself is the fallback parent, which CreatePoolDirectory relies on when it makes a
  // template's first directory.
  return &GetTransform();
}

engine::Transform* BasicNetworkPooler::CreatePoolDirectory(net::NetworkPrefabRef prefab) {
  engine::Transform* parent = GetPoolDirectory(prefab);
  engine::GameObject* dir = engine::GameObject::Create(prefab.Name(), parent);
  return &dir->GetTransform();
}

void BasicNetworkPooler::ExpandPool(net::NetworkPrefabRef prefab, int count) {
  // The queue is created even if the template turns out to be missing. AcquireInstance then finds
  // an empty queue and returns null, without trying a plain instantiation.
  NetworkObjectQueue& queue = _pooledObjects[prefab];
  if (!engine::Templates::Has(prefab.Name())) {
    // A listed template whose kind is not built yet: its spawns fail, once logged per name.
    static std::set<std::string> reported;
    if (reported.insert(prefab.Name()).second)
      engine::Debug::LogWarning("Pooled template {0} is not available", prefab.Name());
    return;
  }
  engine::Transform* dir = GetPoolDirectory(prefab);
  for (int i = 0; i < count; ++i) {
    net::NetworkObject* instance = prefab.Instantiate(dir);
    if (!instance) return;  // the template is unknown; Instantiate logged it
    engine::GameObject& go = instance->GetGameObject();
    engine::Transform& t = go.GetTransform();
    // Recorded before the instance is first used, so RestoreFreshState can undo any later change
    // to these three values. Position is not kept.
    _freshStates[instance->InstanceId()] = {t.GetLocalScale(), t.GetLocalRotation(), go.GetLayer()};
    go.SetActive(false);
    queue.push_back(instance);
  }
}

void BasicNetworkPooler::RestoreFreshState(net::NetworkObject* instance) {
  auto it = _freshStates.find(instance->InstanceId());
  if (it == _freshStates.end()) return;
  engine::GameObject& go = instance->GetGameObject();
  go.GetTransform().SetLocalScale(it->second.LocalScale);
  go.GetTransform().SetLocalRotation(it->second.LocalRotation);
  go.SetLayer(it->second.Layer);
}

net::NetworkObject* BasicNetworkPooler::AcquireInstance(net::NetworkRunner*, const net::NetworkPrefabInfo& info) {
  auto it = _pooledObjects.find(info.Prefab);
  if (it == _pooledObjects.end()) return info.Prefab.Instantiate(nullptr);

  NetworkObjectQueue& queue = it->second;
  // Instances destroyed behind the pool's back (a scene unload, a stray Destroy) are dropped.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (queue.empty()) {
    ExpandPool(info.Prefab, 1);
    // Still empty after growing by one means the template could not be built, and the caller gets
    // null.
    if (queue.empty()) return nullptr;
  }
  net::NetworkObject* instance = queue.front().Get();
  queue.pop_front();
  // A reused instance comes back as it was made, whatever its last use did to it.
  RestoreFreshState(instance);
  instance->GetGameObject().SetActive(true);
  return instance;
}

void BasicNetworkPooler::ReleaseInstance(net::NetworkRunner*, net::NetworkObject* instance, bool) {
  if (!instance) return;
  auto it = _pooledObjects.find(instance->Prefab());
  if (it == _pooledObjects.end()) {
    engine::Destroy(&instance->GetGameObject());
    return;
  }
  // Effects still running on the instance must not act on its next use.
  for (engine::Component* c : instance->GetGameObject().GetComponentsInChildren<engine::Component>(true))
    engine::tween::Kill(c);
  instance->GetGameObject().SetActive(false);
  instance->GetTransform().SetParent(GetPoolDirectory(instance->Prefab()), false);
  // Joins the back of the queue while spawns take from the front, so an instance rests as long as
  // possible before it is used again.
  it->second.push_back(instance);
}

void BasicNetworkPooler::DestroyPoolObjects() {
  // Works on a copy of the child list, so the loop does not depend on a list that destruction may
  // change.
  std::vector<engine::Transform*> children = GetTransform().Children();
  for (engine::Transform* child : children) engine::Destroy(&child->GetGameObject());
  // Once the queues are gone, an instance that is released late is destroyed by ReleaseInstance
  // and not pooled.
  _pooledObjects.clear();
  _freshStates.clear();
}

int BasicNetworkPooler::QueuedCount(net::NetworkPrefabRef prefab) const {
  auto it = _pooledObjects.find(prefab);
  if (it == _pooledObjects.end()) return 0;
  int n = 0;
  // References to destroyed instances stay queued until a spawn drops them, so they are left out:
  // five entries with two destroyed give 3.
  for (const auto& r : it->second)
    if (r) ++n;
  return n;
}
