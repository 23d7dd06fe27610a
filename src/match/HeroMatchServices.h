#pragma once
// The match's side of what heroes need (heroes/HeroMatchContext.h): the controller, the runner, the
// camera, the wait panel, the loading bar, the live ranking, quests, the map and the player's records.
// The match runner installs it when it is created.
#include "heroes/HeroMatchContext.h"

class HeroMatchServices : public IHeroMatchContext {
 public:
  static HeroMatchServices& Shared();

  // The app's panels above the match (installed with them): the wait panel's start, the loading
  // bar's completion, and the bots' name list. Unset: a start goes to the controller at once and
  // bots play without a name.
  static inline std::function<void()> WaitPanelStart;
  static inline std::function<void()> LoadingBarComplete;
  static inline std::function<std::string()> BotNameReader;

  bool IsGameActive() const override;
  bool IsGamePlayCompleted() const override;
  std::string SavedPlayerName() const override;
  std::string RandomBotName() override;
  void ParticipantSpawned(PlayerNetworkObject& participant, net::PlayerRef inputAuthority) override;
  void SpawnHero(PlayerNetworkObject& participant, net::PlayerRef playerRef, int selectedIndex) override;
  void LocalHeroSpawned(Player& hero) override;
  void RegisterLiveRanking(net::PlayerRef playerRef, const std::string& name) override;
  void StartMatchThroughWaitPanel() override;
  void StartMatchAtOnce() override;
  std::optional<engine::Vector3> NextSpawnPosition() override;
  std::vector<Player*> Heroes() const override;
  Player* LocalHero() const override;
  void SetCameraListenerEnabled(bool enabled) override;
  void CompleteQuest(Enums::QuestType type, const std::string& conditionals, int amount, bool isAdd) override;
  void CompleteBestiaryQuest(Enums::EnemyName enemy, int count) override;
  std::optional<int> CoinValue(int templateAmount) const override;
};
