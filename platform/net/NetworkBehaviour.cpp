#include "platform/net/NetworkBehaviour.h"

#include "platform/engine/GameObject.h"

namespace net {

NetworkObject* NetworkBehaviour::Object() const {
  if (NetworkObject* o = _object.Get()) return o;
  _object = GetComponentInParent<NetworkObject>();
  return _object.Get();
}

bool NetworkBehaviour::HasStateAuthority() const {
  NetworkObject* o = Object();
  return _stateReady && o && o->HasStateAuthority();
}

bool NetworkBehaviour::HasInputAuthority() const {
  NetworkObject* o = Object();
  return _stateReady && o && o->HasInputAuthority();
}

}  // namespace net
