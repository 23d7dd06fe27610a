#pragma once
// What enemies need from the match they fight in. The match's enemy controller installs itself as
// Current() when it spawns; without one (tests, tools) the defaults below answer: enemies start Idle,
// drop nothing, the match is active and never paused. The controller also relays the match's pause
// and end to OnMatchPaused / OnMatchEnded.
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class Player;
struct SingleMatchBossRemoteData;

class IEnemyMatchRules {
 public:
  virtual ~IEnemyMatchRules() = default;

  static inline engine::Event<bool> OnMatchPaused;
  static inline engine::Event<> OnMatchEnded;

  static IEnemyMatchRules* Current() { return _current; }
  static void Install(IEnemyMatchRules* rules) { _current = rules; }
  static void Uninstall(IEnemyMatchRules* rules) {
    if (_current == rules) _current = nullptr;
  }

  // The state an enemy starts in and falls back to when it loses its target.
  virtual Enums::EnemyAIStates GameEnemiesDefaultState() const { return Enums::EnemyAIStates::Idle; }
  // What a dead enemy drops.
  virtual Enums::EnemyRewardTypes EnemyRewardOnDeath() const { return Enums::EnemyRewardTypes::None; }
  // A dead enemy dropped a coin pickup worth `amount`.
  virtual void RPC_CoinSpawned(int /*amount*/) {}
  virtual bool IsGamePaused() const { return false; }
  virtual bool IsGameActive() const { return true; }
  // Seconds the match has run.
  virtual int ElapsedTime() const { return 0; }
  // The local human's hero (participant 1), or null.
  virtual Player* LocalHero() const { return nullptr; }
  // An enemy whose death ends the match died.
  virtual void KingDead() {}
  // The try scene switched enemy attacks off.
  virtual bool IsEnemyAttackDisabled() const { return false; }
  // Pickups lying on the map (the survive modes cap drops at 20).
  virtual int StarsOnMap() const { return 0; }

  // Mini bosses. The remote record of this map's bosses, or null when the match has none.
  virtual const SingleMatchBossRemoteData* RaidMiniBossData() const { return nullptr; }
  // A mini boss is in the map and keeps ordinary enemies away: its position.
  virtual std::optional<engine::Vector3> RejectingBossPosition() const { return std::nullopt; }
  virtual void MiniBossSpawned(engine::Transform& /*boss*/) {}
  virtual void MiniBossDead() {}
  // The HUD's boss-killed message; killer null when no hero killed it.
  virtual void DisplayMiniBossKilled(Player* /*killer*/, float /*usd*/) {}

 private:
  static inline IEnemyMatchRules* _current = nullptr;
};

// The answers of a match without an enemy controller.
class DefaultEnemyMatchRules : public IEnemyMatchRules {};

inline IEnemyMatchRules& EnemyMatchRules() {
  static DefaultEnemyMatchRules defaults;
  IEnemyMatchRules* current = IEnemyMatchRules::Current();
  return current ? *current : defaults;
}
