#pragma once
// The controller of one match, one per match scene. It picks the mode's design record, creates the
// mode's HUD, spawns (on the host) the mode manager, the map and the bots, one participant object
// per participant and each participant's hero, starts the match, counts deaths, decides the end and
// offers the exits. Hub of the match's static events.
#include <string>
#include <vector>

#include "common/GameModeData.h"
#include "common/MatchEvents.h"
#include "common/OrderedDictionary.h"
#include "match/GameEndType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkPrefabRef.h"
#include "platform/net/PlayerRef.h"

class Map;
class Player;
class PlayerNetworkObject;

class GameManager : public net::NetworkBehaviour, public engine::Singleton<GameManager> {
 public:
  // The shared match events (common/MatchEvents.h), under the controller's names.
  static inline engine::Event<>& OnGameStarted = MatchEvents::OnGameStarted;
  static inline engine::Event<>& OnGameEnded = MatchEvents::OnGameEnded;
  static inline engine::Event<bool>& OnGamePaused = MatchEvents::OnGamePaused;
  static inline engine::Event<Map*> OnMapSpawned;
  // Host: a participant's hero (a bot's or a player's) spawned and placed at its spawn position.
  static inline engine::Event<Player*> OnHeroSpawned;
  // The match leaves the wait for players (every peer).
  static inline engine::Event<> OnMatchStarting;
  // The local hero is the last one standing in a match that goes on (continue or take the victory).
  static inline engine::Event<> OnLastHeroStanding;
  // The end-of-match banner: how it ended, its text, shown even over the death warning when forced.
  static inline engine::Event<GameEndType, const std::string&, bool> OnGameEndWarning;
  // The match's dollars were sent to the wallet: (amount after the multiplier, match id).
  static inline engine::Event<float, const std::string&> OnMatchUSDRewarded;

  std::vector<::GameModeData> GameModeData;
  bool IsGameActive = false;
  std::string CurrentSessionID;
  bool IsGamePaused = false;
  OrderedDictionary<engine::Ref<PlayerNetworkObject>, net::PlayerRef> PlayerDictionary;

  const ::GameModeData* CurrentGameModeData() const { return _hasModeData ? &_currentGameModeData : nullptr; }
  const ::GameModeData* GetCurrentGameModeData(Enums::GameMode mode) const;
  void SetCurrentGameModeAsset();
  void CreateGameModeUI();
  void CreateGameModeManager();
  void SpawnAvatar(net::PlayerRef playerRef);
  void SpawnPlayer(PlayerNetworkObject* playerNetworkObject, net::PlayerRef playerRef, int selectedIndex);
  // Turns a spawned hero into a bot: its brain is added on every peer. Only the host sends it.
  void RPC_SetPlayerAsAI(net::NetworkObject* heroObject);
  void RPC_StartGame();
  void RPC_PlayerDead(PlayerNetworkObject* deadPlayer);
  void CheckGameEnd(int playerLeft, Player* livingPlayer);
  void RPC_AllPlayersDead();
  void RPC_TimeEnded(GameEndType gameEndType);
  void KingDead();
  void GameFinishQuestsCompleted();
  void PlayAgain();
  void DisconnectPlayer();
  bool IsTutorialGame(bool skipDayCheck) const;
  // Pays the match's dollars: settles the match (MatchSettlement) unless it is settled.
  void RewardPlayerUSD();
  // The settlement's credit: (piggy share + the local hero's dollars) x multiplier into the wallet,
  // once per match.
  void RewardPlayerUSD(float piggyShare, int multiplier);
  bool IsUSDRewarded() const { return _usdRewarded; }
  // The match was started (OnGameStarted) under the current match id.
  bool HasMatchStarted() const { return _matchStarted; }
  const std::vector<engine::Ref<PlayerNetworkObject>>& GetDeadPlayers() const { return _deadPlayers; }
  net::NetworkPrefabRef GetPlayerNetwork() const { return _playerNetworkTemplate; }
  void SetPlayerNetwork(net::NetworkPrefabRef prefab) { _playerNetworkTemplate = prefab; }

  void Spawned() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EnsureModeChosen();
  void GameStarted();
  void GameCompleted() { IsGameActive = false; }
  void GamePaused(bool paused) { IsGamePaused = paused; }
  void SendSessionBossData();
  void EndMatch(GameEndType type, const std::string& info, bool force);
  int ValidHeroIndex(net::PlayerRef playerRef, int selectedIndex) const;

  ::GameModeData _currentGameModeData;
  bool _hasModeData = false;
  bool _modeChosen = false;
  bool _usdRewarded = false;
  bool _matchStarted = false;
  std::vector<engine::Ref<PlayerNetworkObject>> _deadPlayers;
  net::NetworkPrefabRef _playerNetworkTemplate;
  engine::Subscriptions _subscriptions;
};
