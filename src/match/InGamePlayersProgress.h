#pragma once
// The networked list of the match's real participants with their display names. A participant
// registers only itself: the reference is the sender's own, whatever the call names.
#include <string>

#include "match/NetworkedPlayerProgressData.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkLinkedList.h"

class InGamePlayersProgress : public net::NetworkBehaviour, public engine::Singleton<InGamePlayersProgress> {
 public:
  net::NetworkLinkedList<NetworkedPlayerProgressData, 9> PlayersProgressList{this};

  // Appends {sender, real player, name cut to 32 characters}; a call naming another participant
  // than its sender is refused and logged.
  void RPC_SetPlayer(net::PlayerRef playerRef, std::string name);
  // Diagnostic: "Player XP: " and each listed participant's XP on its current level.
  void LogPlayerXPs() const;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
};
