/*
 * Decides whether a remote call's body runs now or the call must first be routed. RpcCall enters
 * the same method twice: the first entry is checked by RpcRoute and pushes a delivery, the second
 * matches that delivery and runs the body. The delivery is popped once the body returns or throws.
 */
#include "platform/net/Rpc.h"

#include <vector>

#include "platform/engine/Debug.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/RpcSenderScope.h"

namespace net::detail {
namespace {
struct Delivery {
  const void* Self;
  const void* Key;
  // Set once the body has started, so a body that calls its own method on the same object is
  // routed as a new call instead of slipping through.
  bool Entered;
};
std::vector<Delivery>& Deliveries() {
  static std::vector<Delivery> d;
  return d;
}
}  // namespace

bool RpcEnterBody(const void* self, const void* key) {
  auto& d = Deliveries();
  if (d.empty()) return false;
  Delivery& top = d.back();
  // Only the innermost delivery counts: a different object or method called from inside a body
  // matches nothing here and gets its own sender check.
  if (top.Entered || top.Self != self || top.Key != key) return false;
  top.Entered = true;
  return true;
}

void RpcPushDelivery(const void* self, const void* key) { Deliveries().push_back({self, key, false}); }
void RpcPopDelivery() { Deliveries().pop_back(); }

bool RpcRoute(NetworkBehaviour* self, RpcSources sources, RpcTargets targets, const char* name) {
  NetworkObject* obj = self->Object();
  NetworkRunner* runner = self->Runner();
  if (!obj || !runner || !obj->IsValid()) {
    engine::Debug::LogError("Remote call {0} on '{1}' dropped: the object is not spawned", name, self->GetName());
    return false;
  }
  RpcSender sender;
  // With no scope open the sender is this peer: on a running runner, player 1 with state
  // authority, so a Proxies source is refused.
  if (!RpcSenderScope::Current(sender)) sender = {runner->LocalPlayer(), runner->IsServer()};

  bool allowed = false;
  switch (sources) {
    case RpcSources::All:
      allowed = true;
      break;
    case RpcSources::StateAuthority:
      allowed = sender.IsStateAuthority;
      break;
    case RpcSources::InputAuthority:
      allowed = sender.Player.IsRealPlayer() && obj->InputAuthority() == sender.Player;
      break;
    case RpcSources::Proxies:
      // Sender 2 without authority passes on an object of player 1; sender None fails on an object
      // without input authority, because the two compare equal.
      allowed = !sender.IsStateAuthority && obj->InputAuthority() != sender.Player;
      break;
  }
  if (!allowed) {
    engine::Debug::LogError("Remote call {0} on '{1}' refused: {2} may not send it (allowed senders: {3})", name,
                            self->GetName(), sender.Player, ToString(sources));
    return false;
  }

  // This peer is the host; it is the input authority only of objects its participant owns.
  const PlayerRef local = runner->LocalPlayer();
  switch (targets) {
    case RpcTargets::All:
      return true;
    case RpcTargets::StateAuthority:
      return runner->IsServer();
    case RpcTargets::InputAuthority:
      return local.IsRealPlayer() && obj->InputAuthority() == local;
    case RpcTargets::Proxies:
      return false;
  }
  return false;
}

}  // namespace net::detail
