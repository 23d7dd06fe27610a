#include "match/InGamePlayersProgress.h"

#include "platform/net/Rpc.h"

void InGamePlayersProgress::RPC_SetPlayer(net::PlayerRef playerRef, std::string name) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetPlayer, playerRef, name)) return;
  PlayersProgressList.Add({playerRef, true, net::NetworkString<32>(name)});
}
