#pragma once
// The template table: template id <-> engine template name. Ids are handed out in registration
// order from 1 and hold for the whole process; nothing stores them, so their values may differ
// between runs.
#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetworkPrefabRef.h"

namespace net {

class NetworkPrefabTable {
 public:
  static NetworkPrefabRef Register(const std::string& templateName);
  static std::optional<NetworkPrefabRef> Find(const std::string& templateName);
  static const std::string& NameOf(NetworkPrefabRef prefab);
  static bool Contains(NetworkPrefabRef prefab);
  static size_t Count();
};

}  // namespace net
