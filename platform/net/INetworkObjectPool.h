#pragma once
// Where spawns get their instances and where despawns return them.
#include "platform/net/NetworkPrefabInfo.h"

namespace net {

class NetworkObject;
class NetworkRunner;

class INetworkObjectPool {
 public:
  virtual ~INetworkObjectPool() = default;
  // An instance of info.Prefab, active; null when none can be made (the spawn then fails).
  virtual NetworkObject* AcquireInstance(NetworkRunner* runner, const NetworkPrefabInfo& info) = 0;
  // Called after the instance's Despawned hooks; the instance is no longer part of the simulation.
  virtual void ReleaseInstance(NetworkRunner* runner, NetworkObject* instance, bool isSceneObject) = 0;
};

}  // namespace net
