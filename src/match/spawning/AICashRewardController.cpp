/*
 * Follows the one dollar pickup on the map through its spawn and collect events and lets the state
 * authority decide on each tick whether a bot goes after it. The spawn event stores the pickup and
 * its time, and the collect event clears it, which stops the checks. Decide holds the pure timing
 * table, apart from the match state, and gets its dice passed in.
 */
#include "match/spawning/AICashRewardController.h"

#include "heroes/PlayerXPController.h"
#include "match/AIManager.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/spawning/InGameCashRewardManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}
}  // namespace

// Outside Hunt the whole game object is removed, not just this component.
void AICashRewardController::Start() {
  if (CurrentMode() != Enums::GameMode::Hunt) Destroy(&GetGameObject());
}

void AICashRewardController::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { _isGameActive = true; });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { _isGameActive = false; });
  _subscriptions += InGameCashRewardManager::OnCashRewardSpawned.Subscribe(this, [this](engine::Transform* cash) {
    _cashRewardInMap = cash;
    _cashRewardSpawnTime = engine::Time::GameTime();
  });
  _subscriptions += PlayerXPController::OnCashRewardCollected.Subscribe(
      this, [this](net::NetworkObject*, float) { _cashRewardInMap = nullptr; });
}

// A roll at or below the chance sends the bot: at second 1 a roll of 0.5 sends it for a practised
// player (0.6) but not in the first matches (0.2). Where the answer is fixed nothing is rolled, so
// the last dice value stays as it was.
bool AICashRewardController::Decide(int seconds, bool firstMatches, const std::function<float()>& roll) {
  auto chance = [&](float c) { return roll() <= c; };
  switch (seconds) {
    case 1:
      return chance(firstMatches ? 0.2f : 0.6f);
    case 5:
      return firstMatches ? chance(0.4f) : true;
    case 7:
      return firstMatches ? chance(0.7f) : false;
    case 11:
      return firstMatches;
    default:
      return false;
  }
}

void AICashRewardController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isGameActive) return;
  CheckCashRewardState();
}

void AICashRewardController::CheckCashRewardState() {
  if (CurrentMode() != Enums::GameMode::Hunt) return;
  engine::Transform* cash = _cashRewardInMap.Get();
  AIManager* bots = AIManager::Instance();
  if (!cash || !bots || bots->ActiveAICount() < 1) return;
  // The cast cuts off the fraction, so 5.0 up to just under 6.0 all count as second 5, and the
  // table is asked on every tick within that second.
  const int seconds = static_cast<int>(engine::Time::GameTime() - _cashRewardSpawnTime);
  const bool firstMatches = MatchRecords::ModePlayCount(Enums::GameMode::Hunt) < 5;
  _willAICollectCash = false;
  _willAICollectCash = Decide(seconds, firstMatches, [this] {
    _randomDice = DiceReader ? DiceReader() : engine::Random::Range(0.0f, 1.0f);
    return _randomDice;
  });
  if (!_willAICollectCash) return;
  OnBotSentForCash.Raise(cash);
  bots->SendAIToCollectCash(cash);
}
