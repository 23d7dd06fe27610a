#pragma once
#include "platform/net/ShutdownReason.h"

namespace net {

struct StartGameResult {
  bool Ok = false;
  // Why the start failed (Ok when it succeeded).
  net::ShutdownReason ShutdownReason = net::ShutdownReason::Ok;
};

}  // namespace net
