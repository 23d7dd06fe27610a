/*
 * Kills the computer heroes in two passes, collecting life controllers from the match's dictionary
 * and then calling each one's death.
 */
#include "devtools/developer/DeveloperMatch.h"

#include <vector>

#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerNetworkObject.h"
#include "match/GameManager.h"
#include "platform/engine/Debug.h"

int DeveloperMatch::SRKillAIPlayers(GameManager& game) {
  // The heroes are taken first: each death changes the match's lists.
  std::vector<engine::Ref<PlayerLifeController>> lives;
  for (const auto& [participant, ref] : game.PlayerDictionary) {
    Player* hero = participant ? participant->GetPlayer() : nullptr;
    if (!hero || hero->IsLocalPlayer() || hero->IsDead() || !hero->PlayerLifeController()) continue;
    lives.emplace_back(hero->PlayerLifeController());
  }
  int killed = 0;
  for (const engine::Ref<PlayerLifeController>& life : lives) {
    // An earlier death in this loop may have removed this hero, so the reference is tested again
    // and a vanished one is not counted.
    if (!life) continue;
    engine::Debug::Log("Auto killing all ai");
    life->RPC_PlayerDead();
    ++killed;
  }
  return killed;
}
