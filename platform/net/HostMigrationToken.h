#pragma once
#include <string>

#include "platform/net/GameMode.h"

namespace net {

// What a new host would need to resume a session (never issued with one peer).
struct HostMigrationToken {
  net::GameMode GameMode = net::GameMode::Single;
  std::string SessionName;
};

}  // namespace net
