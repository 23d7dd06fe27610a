/*
 * Pooling without reuse: acquiring builds a new instance from the template, releasing destroys its
 * game object, for scene-placed objects as well.
 */
#include "platform/net/NetworkObjectPoolDefault.h"

#include "platform/engine/World.h"
#include "platform/net/NetworkObject.h"

namespace net {

NetworkObject* NetworkObjectPoolDefault::AcquireInstance(NetworkRunner*, const NetworkPrefabInfo& info) {
  return info.Prefab.Instantiate();
}

void NetworkObjectPoolDefault::ReleaseInstance(NetworkRunner*, NetworkObject* instance, bool) {
  if (instance) engine::Destroy(&instance->GetGameObject());
}

}  // namespace net
