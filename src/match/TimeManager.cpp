/*
 * Counts a match down on the state authority, one networked second at a time. Spawned sets the
 * length, GameStarted arms the ticker and lets the clock run, and FixedUpdateNetwork drives
 * CheckRemainingTime while the mode's data has an active timer. Each step raises the events and
 * rearms the ticker, until zero ends the match through GameManager. Pausing or ending only flips
 * _isGameActive, which gates the countdown.
 */
#include "match/TimeManager.h"

#include "common/GameContext.h"
#include "heroes/PlayerNetworkObject.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "platform/engine/Time.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"

int TimeManager::MatchLength(Enums::GameMode mode, bool introCompleted, int finishedMatches) {
  // An unfinished intro overrides the mode, so this check has to come first.
  if (!introCompleted) return 10000;
  switch (mode) {
    case Enums::GameMode::Try:
    case Enums::GameMode::AdvancedTry:
    case Enums::GameMode::SurvivorIO:
    case Enums::GameMode::IntroTutorial:
      return 100000;
    case Enums::GameMode::BounterHunter:
      return 210;
    default:
      // A first Hunt match lasts 90 seconds, the second 150 and later ones 180; the modes listed
      // above ignore the count.
      if (finishedMatches <= 0) return 90;
      if (finishedMatches == 1) return 150;
      return 180;
  }
}

Enums::GameMode TimeManager::CurrentMode() const {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}

void TimeManager::ResetState() {
  _totalGameTime = 180;
  _isGameActive = false;
  _gameStartTime = 0;
  _tutorialCurrentStep = 1;
  _localPlayer.Reset();
}

void TimeManager::Spawned() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += GameManager::OnGamePaused.Subscribe(this, [this](bool paused) { GamePaused(paused); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  // The reader can be called from outside at any time, so it holds a checked reference and answers
  // with no value once the manager is gone or not spawned.
  engine::Ref<TimeManager> self(this);
  GameContext::RemainingMatchSecondsReader = [self]() -> std::optional<int> {
    if (!self || !self->IsSpawned()) return std::nullopt;
    return self->RemainingGameTime();
  };
  UpdateTime();
  if (HasStateAuthority()) {
    _totalGameTime =
        MatchLength(CurrentMode(), MatchRecords::IsGamePlayCompleted(), MatchRecords::TotalPlayedMatchCount());
    // Starting equal to the total makes ElapsedTime begin at 0.
    _remainingGameTime = _totalGameTime;
  }
}

void TimeManager::Despawned(net::NetworkRunner*, bool) {
  _subscriptions.Clear();
  GameContext::RemainingMatchSecondsReader = nullptr;
}

void TimeManager::GameStarted() {
  MainApp* app = MainApp::Instance();
  _localPlayer = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  UpdateTime();
  // Armed before the clock runs: a ticker that is not running counts as expired, and the first
  // tick would take off a second at once.
  _remainingTimeTickTicker = net::TickTimer::CreateFromSeconds(Runner(), 1.0f);
  _gameStartTime = engine::Time::GameTime();
  _isGameActive = true;
}

void TimeManager::FixedUpdateNetwork() {
  if (!_isGameActive) return;
  GameManager* gm = GameManager::Instance();
  const GameModeData* mode = gm ? gm->CurrentGameModeData() : nullptr;
  if (mode && mode->IsTimerActive()) CheckRemainingTime();
}

void TimeManager::CheckRemainingTime() {
  // Checked again here because the method is public and can be called past FixedUpdateNetwork.
  if (!HasStateAuthority() || !_isGameActive) return;
  if (!_remainingTimeTickTicker.Get().ExpiredOrNotRunning(Runner())) return;
  _remainingGameTime -= 1;
  OnRemainingTimeUpdate.Raise(_remainingGameTime);
  if (_remainingGameTime <= 0) {
    // Stopped before the end is announced, and the return leaves the ticker unarmed, so the end is
    // sent once.
    _isGameActive = false;
    if (GameManager* gm = GameManager::Instance()) gm->RPC_TimeEnded(GameEndType::TimeIsUp);
    return;
  }
  CheckTutorialStepByTime();
  // An exact match is enough because the time falls by one per step, so it passes 30 once.
  if (_remainingGameTime == 30) OnTimeWarning.Raise(30);
  _remainingTimeTickTicker = net::TickTimer::CreateFromSeconds(Runner(), 1.0f);
  UpdateTime();
}

void TimeManager::UpdateTime() {
  switch (CurrentMode()) {
    case Enums::GameMode::Hunt:
    case Enums::GameMode::BounterHunter:
      OnRemainingTimeShown.Raise(_remainingGameTime);
      break;
    case Enums::GameMode::SurvivorIO:
      OnElapsedTimeShown.Raise(ElapsedTime());
      break;
    default:
      break;
  }
}

void TimeManager::CheckTutorialStepByTime() {
  if (!MatchRecords::IsGamePlayCompleted() || CurrentMode() == Enums::GameMode::IntroTutorial) return;
  // Steps fall due at 20, 40, 60 seconds and so on. With a total of 180 and 160 left, 20 have
  // elapsed and step 1 is reported; the step then becomes 2 and waits for 40.
  if (ElapsedTime() != _tutorialCurrentStep * 20) return;
  if (auto* analytics = CloudAnalyticsController::Product()) {
    if (auto id = GromvarAnalyticsController::TutorialGameIdForPlayedMatches(MatchRecords::TotalPlayedMatchCount()))
      analytics->TutorialGameStep(*id, CloudAnalyticsController::CurrentMatchId(), _tutorialCurrentStep - 1.0f);
    // The hero's kill, wave, in-match level and XP counters are not kept yet: they go out as 0.
    analytics->StageStep(0, 0, 0, _localPlayer ? _localPlayer->HeroLevel() : 0, 0, 0, 0, _tutorialCurrentStep,
                         static_cast<int>(CurrentMode()));
  }
  // Advances even without analytics, or the equality above would never match again.
  _tutorialCurrentStep += 1;
}

// Measured from game time and cut to whole seconds, so unlike ElapsedTime it does not depend on
// the countdown or on _isGameActive.
int TimeManager::SecondsSinceStart() const { return static_cast<int>(engine::Time::GameTime() - _gameStartTime); }
