#pragma once
#include <string>
#include <vector>

namespace cloud {

struct Identity {
  std::string TypeId;  // "google"
  std::string UserId;  // the provider's user id
};

// The signed-in player as the services describe it.
struct PlayerInfo {
  std::string Id;
  std::vector<Identity> Identities;
  std::string CreatedAt;  // "yyyy-MM-dd HH:mm:ss", UTC

  // The Google user id, empty when no Google account is linked.
  std::string GoogleUserId() const {
    for (auto& i : Identities)
      if (i.TypeId == "google") return i.UserId;
    return {};
  }
};

}  // namespace cloud
