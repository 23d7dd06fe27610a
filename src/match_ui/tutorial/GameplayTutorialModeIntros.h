#pragma once
// The tapped-through introductions before the first match of each mode: first hunt match, co-op,
// survive and bounty hunt. Leaving one starts the camera's opening zoom, and with it the match.
#include <string>

#include "match_ui/tutorial/GameplayTutorialBaseState.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Transform.h"

// The shared tap pacing: a tap counts once 0.3 s of real time have passed since the last.
class GameplayTutorialTapState : public GameplayTutorialBaseState {
 public:
  using GameplayTutorialBaseState::GameplayTutorialBaseState;
  void UpdateLogic() override;
  // A tap (or a lifted finger) from the state's source; true when it was accepted.
  bool Tap();
  int CurrentDialogState() const { return _currentDialogState; }
  bool IsReadyToTap() const { return _isReadyToTap; }

 protected:
  virtual void ShowDialogue(int index) = 0;
  virtual bool TapAllowed() const { return true; }
  virtual void TapAccepted() {}

  int _currentDialogState = 0;
  double _lasttaptime = 0;
  float _tapTreshold = 0.3f;
  bool _isReadyToTap = false;
};

class GameplayTutorialIntroState : public GameplayTutorialTapState {
 public:
  explicit GameplayTutorialIntroState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialTapState(Enums::GamePlayTutorialStates::FirstGameIntro, machine) {}
  void Enter() override;
  void Exit() override;

 protected:
  void ShowDialogue(int index) override;

 private:
  std::string _opponentInfoKey = "GAMEPLAY_TUTORIAL_INFO_1";
  std::string _deadInfoKey = "GAMEPLAY_TUTORIAL_INFO_2";
  std::string _timeInfoKey = "GAMEPLAY_TUTORIAL_INFO_3";
  std::string _leaderboardInfoKey = "GAMEPLAY_TUTORIAL_INFO_4";
  engine::Subscription _taps;
};

class GameplayTutorialCoopState : public GameplayTutorialTapState {
 public:
  explicit GameplayTutorialCoopState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialTapState(Enums::GamePlayTutorialStates::Coop, machine) {}
  void Enter() override;
  void Exit() override;

 protected:
  void ShowDialogue(int index) override;

 private:
  std::string _opponentInfoKey = "GAMEPLAY_TUTORIAL_COOP_INFO";
  std::string _waveInfoKey = "GAMEPLAY_TUTORIAL_COOP_WAVE";
  std::string _buyInfoKey = "GAMEPLAY_TUTORIAL_COOP_BUY";
  engine::Subscription _taps;
};

// Survive and bounty hunt accept a tap only while the skip flag is set.
class GameplayTutorialSkipTapState : public GameplayTutorialTapState {
 public:
  using GameplayTutorialTapState::GameplayTutorialTapState;
  void ActivateTap() { _skipWithTap = true; }
  bool SkipWithTap() const { return _skipWithTap; }

 protected:
  bool TapAllowed() const override { return _skipWithTap; }
  void TapAccepted() override { _skipWithTap = false; }
  void RecordCameraOffset();

  bool _skipWithTap = false;
  int _tutorialStep = 0;
  engine::Vector3 _initialCamPosDifference{};
};

class GameplayTutorialBountyHuntState : public GameplayTutorialSkipTapState {
 public:
  explicit GameplayTutorialBountyHuntState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialSkipTapState(Enums::GamePlayTutorialStates::BountyHunt, machine) {}
  void Enter() override;
  void Exit() override;

 protected:
  void ShowDialogue(int index) override;

 private:
  std::string _opponentInfo = "Enemy waves will be spawned randomly on the map. Each wave enemies will get stronger";
  std::string _bossInfo =
      "The more you damage the boss, you will be rewarded with trophies. But be careful, boss will rage with time.";
  std::string _collectInfo = "This is total time. You need to create a good strategy to gain rewards.";
  engine::Subscription _fingerUp;
};

class GameplayTutorialSurviveState : public GameplayTutorialSkipTapState {
 public:
  explicit GameplayTutorialSurviveState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialSkipTapState(Enums::GamePlayTutorialStates::SurviveIntro, machine) {}
  void Enter() override;
  void Exit() override;
  // Forwarded by the machine while this is the running state.
  void FingerTapped() { Tap(); }
  void USDSpawned(engine::Transform* pickup);
  void PiggySpawned(engine::Transform* chicken);
  engine::Transform* TreasurePiggy() const { return _treasurePiggy.Get(); }
  int TutorialStep() const { return _tutorialStep; }

 protected:
  void ShowDialogue(int index) override;

 private:
  std::string _opponentInfoKey = "GAMEPLAY_TUTORIAL_SURVIVE_INFO_1";
  std::string _deadInfoKey = "GAMEPLAY_TUTORIAL_SURVIVE_INFO_2";
  std::string _collectInfoKey = "GAMEPLAY_TUTORIAL_SURVIVE_INFO_3";
  engine::Ref<engine::Transform> _treasurePiggy;
  engine::Ref<engine::Transform> _spawnedUSD;
  engine::Ref<engine::Transform> _localPlayer;
};
