#pragma once
// What a hero needs of the match around it: the controller's participant table and hero spawn, the
// camera, the wait panel, the live ranking, quests, the map's spawn positions and the player's
// records. The match folder implements it and installs it at start-up (heroes sit below the match in
// the folder order); without one a hero plays alone: no quests, no camera, the match never starts by
// itself. Tests install their own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Math.h"
#include "platform/net/PlayerRef.h"

class Player;
class PlayerNetworkObject;

class IHeroMatchContext {
 public:
  virtual ~IHeroMatchContext() = default;

  // The match is running (from its start until its end).
  virtual bool IsGameActive() const = 0;
  // The player's intro (gameplay) tutorial is done.
  virtual bool IsGamePlayCompleted() const = 0;
  virtual std::string SavedPlayerName() const = 0;
  virtual std::string RandomBotName() = 0;

  // A participant object was spawned: it joins the controller's participant table.
  virtual void ParticipantSpawned(PlayerNetworkObject& participant, net::PlayerRef inputAuthority) = 0;
  // The participant asks the host for its hero.
  virtual void SpawnHero(PlayerNetworkObject& participant, net::PlayerRef playerRef, int selectedIndex) = 0;
  // The local hero was spawned: the camera follows it and the wait panel is completed.
  virtual void LocalHeroSpawned(Player& hero) = 0;
  // The live ranking registers the local participant.
  virtual void RegisterLiveRanking(net::PlayerRef playerRef, const std::string& name) = 0;
  // Start the match through the matchmaking wait panel, or at once (loading bar completed first).
  virtual void StartMatchThroughWaitPanel() = 0;
  virtual void StartMatchAtOnce() = 0;
  // The map's next hero spawn position; none without a map or positions.
  virtual std::optional<engine::Vector3> NextSpawnPosition() = 0;

  // Every hero of the match in the participant table's order, bots included.
  virtual std::vector<Player*> Heroes() const = 0;
  // The local human's hero, or null.
  virtual Player* LocalHero() const = 0;
  // The match camera's audio listener (the local hero takes it over for the match).
  virtual void SetCameraListenerEnabled(bool enabled) = 0;

  virtual void CompleteQuest(Enums::QuestType type, const std::string& conditionals, int amount, bool isAdd) = 0;
  virtual void CompleteBestiaryQuest(Enums::EnemyName enemy, int count) = 0;
  // A coin pickup's value in this match: the co-op wave's reward, or none outside co-op (the pickup
  // keeps its template's amount).
  virtual std::optional<int> CoinValue(int /*templateAmount*/) const { return std::nullopt; }
};

class HeroMatchContext {
 public:
  // Null until the match installs its implementation.
  static IHeroMatchContext* Get() { return _current; }
  static void Install(IHeroMatchContext* context) { _current = context; }

  // The enemy test scene's switch that keeps heroes from attacking (installed by the developer tools
  // while that scene runs); default: attacks allowed.
  static inline std::function<bool()> IsPlayerAttackDisabledReader;
  static bool IsPlayerAttackDisabled() { return IsPlayerAttackDisabledReader && IsPlayerAttackDisabledReader(); }

  // Shortcuts with the defaults of a hero playing alone.
  static bool IsGameActive() { return _current && _current->IsGameActive(); }
  static bool IsGamePlayCompleted() { return !_current || _current->IsGamePlayCompleted(); }

 private:
  static inline IHeroMatchContext* _current = nullptr;
};
