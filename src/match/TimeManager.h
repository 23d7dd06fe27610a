#pragma once
// The clock of one match: the remaining time in whole seconds, counted down once a second on the
// host while the match runs; it tells the HUD and the spawners every second, warns at 30 seconds
// left and ends the match when the time is up. The length depends on the mode and on how many
// matches the player has finished.
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class PlayerNetworkObject;

class TimeManager : public net::NetworkBehaviour, public engine::Singleton<TimeManager> {
 public:
  // Raised on the host after every countdown step, with the seconds left.
  static inline engine::Event<int> OnRemainingTimeUpdate;
  // Host only: the clock text every peer's HUD shows (seconds left, or seconds played in survival
  // modes) and the seconds-left warning.
  static inline engine::Event<int> OnRemainingTimeShown;
  static inline engine::Event<int> OnElapsedTimeShown;
  static inline engine::Event<int> OnTimeWarning;

  // The match length for a mode, by the player's records.
  static int MatchLength(Enums::GameMode mode, bool introCompleted, int finishedMatches);

  int TotalGameTime() const { return _totalGameTime; }
  int RemainingGameTime() const { return _remainingGameTime; }
  int ElapsedTime() const { return _totalGameTime - _remainingGameTime; }
  bool IsRunning() const { return _isGameActive; }
  // Whole game seconds since the match start (the play time the end panels add to the statistics).
  int SecondsSinceStart() const;

  void CheckRemainingTime();
  void UpdateTime();

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void GameStarted();
  void GamePaused(bool paused) { _isGameActive = !paused; }
  void GameEnded() { _isGameActive = false; }
  void CheckTutorialStepByTime();
  Enums::GameMode CurrentMode() const;

  int _totalGameTime = 180;
  net::Networked<int> _remainingGameTime{this, 180};
  bool _isGameActive = false;
  net::Networked<net::TickTimer> _remainingTimeTickTicker{this};
  double _gameStartTime = 0;
  int _tutorialCurrentStep = 1;
  engine::Ref<PlayerNetworkObject> _localPlayer;
  engine::Subscriptions _subscriptions;
};
