/*
 * Answers from the fields the runner fills in at spawn who simulates a networked object and who
 * feeds it input.
 */
#include "platform/net/NetworkObject.h"

#include <algorithm>

#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkRunner.h"

namespace net {

// A despawn leaves _runner set, so _spawned decides.
NetworkRunner* NetworkObject::Runner() const { return _spawned ? _runner.Get() : nullptr; }

bool NetworkObject::IsValid() const { return Runner() != nullptr; }

bool NetworkObject::HasStateAuthority() const {
  NetworkRunner* r = Runner();
  return r && r->IsServer() && _stateAuthority == r->LocalPlayer();
}

bool NetworkObject::HasInputAuthority() const {
  NetworkRunner* r = Runner();
  return r && _inputAuthority.IsRealPlayer() && _inputAuthority == r->LocalPlayer();
}

void NetworkObject::AssignInputAuthority(PlayerRef player) { _inputAuthority = player; }

int NetworkObject::BehaviourIndex(const NetworkBehaviour* behaviour) const {
  for (size_t i = 0; i < _behaviours.size(); ++i)
    if (_behaviours[i].Get() == behaviour) return static_cast<int>(i);
  return -1;
}

// Destruction that bypasses Despawn must still take the object out of its runner; the runner
// ignores the call when the object is no longer spawned.
void NetworkObject::OnDestroy() {
  if (NetworkRunner* r = _runner.Get()) r->ObjectDestroyed(this);
}

}  // namespace net
