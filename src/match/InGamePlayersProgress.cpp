/*
 * Registers participants in the networked list and logs their XP. A registration is checked
 * against its sender, then goes through the RPC macro, and is appended only where the body runs on
 * past it.
 */
#include "match/InGamePlayersProgress.h"

#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"
#include "platform/net/RpcSenderScope.h"

void InGamePlayersProgress::RPC_SetPlayer(net::PlayerRef playerRef, std::string name) {
  // Who sent it decides whose entry it is: a peer may register only itself.
  net::RpcSender sender;
  // Outside an RPC delivery no sender is on record, so the local participant stands in; without a
  // runner that is None, which the next check refuses.
  if (!net::RpcSenderScope::Current(sender))
    sender = {Runner() ? Runner()->LocalPlayer() : net::PlayerRef::None(), HasStateAuthority()};
  if (sender.Player.IsNone() || sender.Player != playerRef) {
    engine::Debug::LogWarning("RPC_SetPlayer refused: participant {0} cannot register participant {1}",
                              sender.Player.Index, playerRef.Index);
    return;
  }
  // The sender check comes first, so a refused registration is not sent on; when the macro returns
  // true, this run adds nothing.
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetPlayer, playerRef, name)) return;
  PlayersProgressList.Add({sender.Player, true, net::NetworkString<32>(name)});
}

void InGamePlayersProgress::LogPlayerXPs() const {
  MainApp* app = MainApp::Instance();
  for (const NetworkedPlayerProgressData& entry : PlayersProgressList) {
    Player* hero = app ? app->GetPlayer(entry.PlayerRef) : nullptr;
    PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
    engine::Debug::Log("Player XP: " + std::to_string(xp ? xp->GetPlayerXPOnCurrentLevel() : 0));
  }
}
