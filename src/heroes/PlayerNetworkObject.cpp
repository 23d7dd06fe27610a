/*
 * Registers the participant template and carries a choice of hero to the peer that can spawn it.
 * Spawned first announces the participant to the match; then the owner, or the state authority for
 * a bot, sends RPC_SpawnPlayer. The state authority stores the values and passes the participant
 * to SpawnHero.
 */
#include "heroes/PlayerNetworkObject.h"

#include "common/GameContext.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/Rpc.h"
#include "records/PlayerPrefsManager.h"

void PlayerNetworkObject::RegisterTemplate() {
  engine::Templates::Register(TemplateName, [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(TemplateName, parent);
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<PlayerNetworkObject>();
    return go;
  });
  net::NetworkPrefabTable::Register(TemplateName);
}

Player* PlayerNetworkObject::GetPlayer() const { return _player.Get().Get(); }

void PlayerNetworkObject::SetPlayer(Player* hero) { _player = net::NetworkRef<Player>(hero); }

void PlayerNetworkObject::RPC_SpawnPlayer(net::PlayerRef playerRef, int selectedIndex, std::string playerName,
                                          int level) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SpawnPlayer, playerRef, selectedIndex, playerName, level))
    return;
  if (!HasStateAuthority()) return;
  // Stored before SpawnHero, which receives this object and can read them from it.
  _selectedHero = selectedIndex;
  _heroLevel = level;
  _playerName = net::NetworkString<32>(playerName);
  _playerRef = playerRef;
  if (IHeroMatchContext* match = HeroMatchContext::Get()) match->SpawnHero(*this, playerRef, selectedIndex);
}

void PlayerNetworkObject::Spawned() {
  net::NetworkObject* obj = Object();
  IHeroMatchContext* match = HeroMatchContext::Get();
  if (match) match->ParticipantSpawned(*this, obj->InputAuthority());

  // No input authority means no human owner, and that is how a bot is recognised.
  const bool isBot = obj->InputAuthority().IsNone();
  if (isBot && HasStateAuthority()) {
    // A bot takes the saved hero index, level 0 and, without a match, an empty name.
    RPC_SpawnPlayer(net::PlayerRef::None(), PlayerPrefsManager::SelectedPlayer(),
                    match ? match->RandomBotName() : std::string(), 0);
  } else if (HasInputAuthority()) {
    // Only Try reads its own saved hero; every other mode, AdvancedTry included, uses the regular
    // one.
    const bool isTry = GameContext::CurrentGameMode() == Enums::GameMode::Try;
    const int heroIndex = isTry ? PlayerPrefsManager::SelectedPlayerForTry() : PlayerPrefsManager::SelectedPlayer();
    RPC_SpawnPlayer(obj->InputAuthority(), heroIndex, match ? match->SavedPlayerName() : std::string(),
                    PlayerPrefsManager::SelectedPlayerLevel());
  }
  if (isBot) GetGameObject().SetName("AI_" + GetGameObject().GetName());
}
