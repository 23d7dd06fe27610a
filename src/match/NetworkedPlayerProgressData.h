#pragma once
// One real participant of the match as every peer sees it.
#include "platform/net/NetworkString.h"
#include "platform/net/PlayerRef.h"

struct NetworkedPlayerProgressData {
  net::PlayerRef PlayerRef;
  bool IsRealPlayer = false;
  net::NetworkString<32> PlayerName;

  template <class H>
  void HashState(H& hash) const {
    hash.Add(PlayerRef).Add(IsRealPlayer).Add(PlayerName);
  }

  bool operator==(const NetworkedPlayerProgressData& o) const {
    return PlayerRef == o.PlayerRef && IsRealPlayer == o.IsRealPlayer && PlayerName == o.PlayerName;
  }
};
