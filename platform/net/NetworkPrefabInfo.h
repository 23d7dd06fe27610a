#pragma once
#include "platform/net/NetworkPrefabRef.h"

namespace net {

// What the object pool is told about a spawn.
struct NetworkPrefabInfo {
  NetworkPrefabRef Prefab;
};

}  // namespace net
