#pragma once
// The pool used when a start names none: every spawn instantiates the template, every despawn
// destroys the instance.
#include "platform/net/INetworkObjectPool.h"

namespace net {

class NetworkObjectPoolDefault : public INetworkObjectPool {
 public:
  NetworkObject* AcquireInstance(NetworkRunner* runner, const NetworkPrefabInfo& info) override;
  void ReleaseInstance(NetworkRunner* runner, NetworkObject* instance, bool isSceneObject) override;
};

}  // namespace net
