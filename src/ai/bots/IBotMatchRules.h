#pragma once
// What bots need from the match they play in. The match installs its answers when its bot manager
// exists; without one (tests, tools) the defaults below answer: no mode, no clock, no local hero, no
// spawn areas, and nothing the bots see is an enemy they can read.
#include <optional>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Math.h"

class IBotMap;
class Player;
struct AIStyleData;
namespace engine {
class GameObject;
}

// What a bot reads of an enemy it sees.
struct BotEnemyInfo {
  bool IsValid = false;     // alive and still held by the simulation
  bool IsMiniBoss = false;  // `Enums::EnemyType` MiniBoss
  float CurrentLife = 0;
  float MaxLife = 0;
  float AttackRange = 0;  // the kind's `EnemtAttackRange`
};

class IBotMatchRules {
 public:
  virtual ~IBotMatchRules() = default;

  static IBotMatchRules* Current() { return _current; }
  static void Install(IBotMatchRules* rules) { _current = rules; }
  static void Uninstall(IBotMatchRules* rules) {
    if (_current == rules) _current = nullptr;
  }

  virtual Enums::GameMode Mode() const { return Enums::GameMode::None; }
  // Whole seconds the match has run.
  virtual int ElapsedTime() const { return 0; }
  // Matches the player has finished.
  virtual int TotalPlayedMatchCount() const { return 0; }
  // The `Play` count of the current mode's saved statistics.
  virtual int ModePlayCount() const { return 0; }
  // The local human's hero (participant index 0 of the runner), or null.
  virtual Player* LocalHero() const { return nullptr; }
  // The position of the hero's participant in the match's participant table; -1 when absent.
  virtual int ParticipantIndex(const Player& /*hero*/) const { return -1; }
  // The match's enemy spawn areas in their order.
  virtual std::vector<engine::Vector3> SpawnAreaPositions() const { return {}; }
  // A new bot's play style (handed out in the match's fixed order).
  virtual const AIStyleData* NextAIStyle() { return nullptr; }
  // The enemy component on an object, if it has one.
  virtual std::optional<BotEnemyInfo> EnemyInfo(const engine::GameObject& /*object*/) const { return std::nullopt; }
  // The spawned map, or null.
  virtual IBotMap* MapObject() const { return nullptr; }

 private:
  static inline IBotMatchRules* _current = nullptr;
};

// The answers of a match without a bot manager.
class DefaultBotMatchRules : public IBotMatchRules {};

inline IBotMatchRules& BotMatchRules() {
  static DefaultBotMatchRules defaults;
  IBotMatchRules* current = IBotMatchRules::Current();
  return current ? *current : defaults;
}
