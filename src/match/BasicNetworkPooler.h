#pragma once
// The object pool of every networked spawn and despawn of a match. At each start it fills one queue
// of inactive instances per listed template; a spawn takes the oldest (growing the queue by one when
// empty), a despawn puts it back. Unlisted templates are created and destroyed normally. Lives under
// the match runner's object for the whole app.
#include <string>
#include <unordered_map>

#include "common/ScenePoolObjectsData.h"
#include "match/NetworkObjectPoolDictionary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Singleton.h"
#include "platform/net/INetworkObjectPool.h"

class BasicNetworkPooler : public engine::Component,
                           public net::INetworkObjectPool,
                           public engine::Singleton<BasicNetworkPooler> {
 public:
  void SetPoolObjectsData(ScenePoolObjectsData data) { _poolObjectsData = std::move(data); }
  const ScenePoolObjectsData& PoolObjectsData() const { return _poolObjectsData; }
  int DefaultPoolSize() const { return _defaultPoolSize; }
  void SetDefaultPoolSize(int size) { _defaultPoolSize = size < 0 ? 0 : size; }

  void CreateObjectPoolsAtStartup();
  net::NetworkObject* AcquireInstance(net::NetworkRunner* runner, const net::NetworkPrefabInfo& info) override;
  void ReleaseInstance(net::NetworkRunner* runner, net::NetworkObject* instance, bool isSceneObject) override;
  void DestroyPoolObjects();

  void ExpandPool(net::NetworkPrefabRef prefab, int count);
  engine::Transform* CreatePoolDirectory(net::NetworkPrefabRef prefab);
  engine::Transform* GetPoolDirectory(net::NetworkPrefabRef prefab);

  const NetworkObjectPoolDictionary& PooledObjects() const { return _pooledObjects; }
  // Inactive instances waiting in the template's queue (0 when it has none).
  int QueuedCount(net::NetworkPrefabRef prefab) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A pooled instance's root as it was made, put back whenever it is handed out again.
  struct FreshState {
    engine::Vector3 LocalScale{1, 1, 1};
    engine::Quaternion LocalRotation{};
    int Layer = 0;
  };
  void RestoreFreshState(net::NetworkObject* instance);

  NetworkObjectPoolDictionary _pooledObjects;
  ScenePoolObjectsData _poolObjectsData;
  int _defaultPoolSize = 10;
  std::unordered_map<uint64_t, FreshState> _freshStates;  // by instance id
};
