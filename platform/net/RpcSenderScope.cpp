/*
 * Keeps the declared remote-call senders on a stack, so the innermost open scope names the sender.
 */
#include "platform/net/RpcSenderScope.h"

#include <vector>

namespace net {
namespace {
std::vector<RpcSender>& Stack() {
  static std::vector<RpcSender> s;
  return s;
}
}  // namespace

RpcSenderScope::RpcSenderScope(PlayerRef player, bool isStateAuthority) {
  Stack().push_back({player, isStateAuthority});
}
// Removes the newest entry, so scopes must close in reverse order.
RpcSenderScope::~RpcSenderScope() { Stack().pop_back(); }

bool RpcSenderScope::Current(RpcSender& out) {
  if (Stack().empty()) return false;
  out = Stack().back();
  return true;
}

}  // namespace net
