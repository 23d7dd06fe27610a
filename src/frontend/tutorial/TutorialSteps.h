#pragma once
// The menu tutorial's steps. Each keeps an active flag (a second Enter does nothing), its start time
// for the analytics duration and, where it has sub-steps, a counter each handler tests and moves on,
// so every sub-step runs once and in order and a repeated or early event changes nothing. Handlers
// are subscribed with the machine as their owner and dropped with the step's own subscriptions.
#include <string>

#include "common/Enums.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "platform/engine/Event.h"

class TutorialMaskController;
class TutorialDialogBoxManager;

// Shared by the steps: the machine's parts and the highlight conventions.
class TutorialStep : public TutorialBaseState {
 public:
  using TutorialBaseState::TutorialBaseState;
  bool IsActive() const override { return _isActive; }
  int SubStep() const override { return _currentStep; }

 protected:
  // Highlights with the overlay at 0.5.
  void Highlight(engine::RectTransform* target, bool hand);
  void HighlightDelayed(engine::RectTransform* target, float delay);
  void StopHand();
  TutorialMaskController* Masks() const;
  TutorialDialogBoxManager* Box() const;
  TutorialMenu& Menu() const { return PlyStateMachine.Menu(); }
  void Start(int featureId);
  void End(int featureId);
  static void Dim(const std::vector<engine::Ref<engine::GameObject>>& list, bool isActive, float inactiveAlpha,
                  bool interactableFollows, bool hideWithoutFader, bool logEach);

  bool _isActive = false;
  double _startTimeForAnalytics = 0;
  int _currentStep = 0;
  engine::Subscriptions _subs;
};

class TutNoneState : public TutorialBaseState {
 public:
  explicit TutNoneState(TutorialStateMachine& m) : TutorialBaseState(Enums::TutorialStates::None, m) {}
};

class TutPlayerNameState : public TutorialStep {
 public:
  explicit TutPlayerNameState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::CharacterName, m) {}
  void Enter() override;
  void Exit() override;
  void ChangeRelatedUISState(bool isActive) override;
  void ChangeName(const std::string& name);
  void DeActiveTutorialCharacterNamePanel();

 private:
  engine::Subscriptions _nameEntry;  // the entry's listeners, added once per scene
  engine::Subscriptions _cashRally;
  bool _saved = false;
};

class TutFirstGameState : public TutorialStep {
 public:
  explicit TutFirstGameState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::FirstGame, m) {}
  static constexpr const char* _firstGameInfoTextKey = "FIRST_GAME_INFO_NOCASH";
  void Enter() override;
  void Exit() override;
  void ChangeRelatedUISState(bool isActive) override;
};

class TutBeastiaryState : public TutorialStep {
 public:
  explicit TutBeastiaryState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::Beastiary, m) {}
  static constexpr const char* _firstBestiaryInfoTextKey = "FIRST_BESTIARY_INFO_1";
  void Enter() override;
  void Exit() override;
  void ChangeRelatedUISState(bool isActive) override;

 private:
  void Claimed();
};

class TutTrophyState : public TutorialStep {
 public:
  explicit TutTrophyState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::Trophy, m) {}
  static constexpr const char* _earnCashKey = "TUTORIAL_CASHRALLY_MESSAGE";
  void Enter() override;
  void Exit() override;
  void ChangeRelatedUISState(bool isActive) override;

 private:
  void RoadClosed();
  void HeroPart();
  // The step's end: the bar free, the flag saved, the cash rally's first task shown.
  void CashRallyPart();
  bool _roadClosedHandled = false;
  engine::Subscriptions _cashRallyGo;
};

class TutSeasonPassState : public TutorialStep {
 public:
  explicit TutSeasonPassState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::SeasonPass, m) {}
  void Enter() override;
  void Exit() override;
  void ChangeRelatedUISState(bool isActive) override;

 private:
  void Complete(const char* why);
};

class TutWalletState : public TutorialStep {
 public:
  explicit TutWalletState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::Wallet, m) {}
  void Enter() override;
  void Exit() override;
  void ChangeRelatedUISState(bool isActive) override;
};

class TutSurviveState : public TutorialStep {
 public:
  explicit TutSurviveState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::Survive, m) {}
  void Enter() override;
  void Exit() override;
  bool IsEventModePanel() const { return _isEventModePanel; }

 private:
  void EventsPressed();
  void Played();
  Enums::GameMode _gameMode = Enums::GameMode::SurvivorIO;
  bool _isEventModePanel = false;
};

class TutCoopState : public TutorialStep {
 public:
  explicit TutCoopState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::Events, m) {}
  static constexpr const char* _infoKey = "TUT_PRE_COOP_INFO";
  void Enter() override;
  void Exit() override;

 private:
  engine::Subscriptions _preInfo, _modePanelClosed;
};

class TutGromWheelState : public TutorialStep {
 public:
  explicit TutGromWheelState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::GromWheel, m) {}
  static constexpr const char* _gromWheelInfoTextKey = "TUT_GROMWHEEL_INTRO";
  void Enter() override;
  void Exit() override;
};

class TutPiggyBankState : public TutorialStep {
 public:
  explicit TutPiggyBankState(TutorialStateMachine& m) : TutorialStep(Enums::TutorialStates::PiggyBank, m) {}
  static constexpr const char* DisplayText = "Display Piggy Bank to see savings.";
  static constexpr const char* SpinText = "Spin piggy wheel to earn rewards.";
  static constexpr const char* EndText =
      "You can always spin piggy wheel to earn boosters & break the bank to collect savings with hammer.";
  // The service's answer to the tutorial's spin grant: the count after it, -1 when it failed.
  static inline engine::Event<int> OnSpinGranted;
  void Enter() override;
  void Exit() override;

 private:
  engine::Routine GrantSpin();
};
