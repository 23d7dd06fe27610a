#pragma once
// While alive, remote calls are treated as sent by this peer instead of the local one: how tests
// (and a later transport) deliver a call that came from somebody else. Scopes nest.
#include "platform/net/PlayerRef.h"

namespace net {

struct RpcSender {
  PlayerRef Player;
  bool IsStateAuthority = false;  // the host
};

class RpcSenderScope {
 public:
  RpcSenderScope(PlayerRef player, bool isStateAuthority);
  ~RpcSenderScope();
  RpcSenderScope(const RpcSenderScope&) = delete;
  RpcSenderScope& operator=(const RpcSenderScope&) = delete;

  // The innermost scope's sender; false when none is active (the local peer sends).
  static bool Current(RpcSender& out);
};

}  // namespace net
