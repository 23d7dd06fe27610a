/*
 * Finds and caches the object a behaviour belongs to, feeds its networked properties into the
 * digest and tests input authority.
 */
#include "platform/net/NetworkBehaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/net/NetworkedBase.h"

namespace net {

NetworkObject* NetworkBehaviour::FindObject() const {
  _object = GetComponentInParent<NetworkObject>();
  return _object.Get();
}

void NetworkBehaviour::HashState(StateHash& hash) const {
  // The count goes in first, so lists of different length start differently.
  hash.AddInteger(static_cast<int64_t>(_networked.size()));
  for (const NetworkedBase* property : _networked) property->HashInto(hash);
}

bool NetworkBehaviour::HasInputAuthority() const {
  NetworkObject* o = Object();
  return _stateReady && o && o->HasInputAuthority();
}

}  // namespace net
