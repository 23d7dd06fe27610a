#pragma once
// The networked list of the match's real participants with their display names.
#include <string>

#include "match/NetworkedPlayerProgressData.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkLinkedList.h"

class InGamePlayersProgress : public net::NetworkBehaviour, public engine::Singleton<InGamePlayersProgress> {
 public:
  net::NetworkLinkedList<NetworkedPlayerProgressData, 9> PlayersProgressList{this};

  void RPC_SetPlayer(net::PlayerRef playerRef, std::string name);

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
};
