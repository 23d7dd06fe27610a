/*
 * Declares the states with the data each needs to decide when to move on, including the flags that
 * keep a hint or a hand-over from happening twice. A constructor passes the machine and its own
 * enum value to the base state. Subscriptions are members so that they last from Enter until Exit
 * resets them.
 */
#pragma once
// The four steps of the player's very first match: move, attack, choose a skill, heal.
#include <string>

#include "match_ui/tutorial/GameplayTutorialBaseState.h"
#include "platform/engine/Event.h"
#include "platform/engine/Touch.h"

class GameplayTutorialMoveState : public GameplayTutorialBaseState {
 public:
  explicit GameplayTutorialMoveState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialBaseState(Enums::GamePlayTutorialStates::Move, machine) {}
  void Enter() override;
  void Exit() override;
  bool IsPlayerStartedMoving() const { return _isPlayerStartedMoving; }

 private:
  void FingerDown(const engine::Touch& touch);
  std::string _moveTutorialInfoKey = "TUT_MOVETUTORIAL";
  // Set by the first touch and not cleared afterwards, so one object of this state hands over
  // once.
  bool _isPlayerStartedMoving = false;
  engine::Subscription _fingerDown;
};

class GameplaytutorialAttackState : public GameplayTutorialBaseState {
 public:
  explicit GameplaytutorialAttackState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialBaseState(Enums::GamePlayTutorialStates::Attack, machine) {}
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;
  bool IsAttackTutorialDisplayed() const { return _isAttackTutorialDisplayed; }
  bool IsAttackTutorialOnScreen() const { return _isAttackTutorialOnScreen; }
  int TotalKilledEnemy() const { return _totalKilledEnemy; }

 private:
  void OpenHint();
  void CloseHint();
  std::string _attackTutorialInfo = "STA1";
  std::string _dialogBoxInfoKey = "TUT_ATTACKDIALOG";
  // Shortest time the hint stays, measured on Time::GameTime: opened at 10, it can close from 12
  // on, provided no finger is down.
  float _releaseToAttackWarningDisplayTime = 2;
  double _releaseToAttackWarningStartTime = 0;
  bool _isAttackTutorialDisplayed = false;
  bool _isAttackTutorialOnScreen = false;
  // Raised by the death event and read in UpdateLogic, where a value of 1 is enough to move on.
  int _totalKilledEnemy = 0;
  engine::Subscription _enemyDead;
};

class GameplayTutorialAbilityState : public GameplayTutorialBaseState {
 public:
  explicit GameplayTutorialAbilityState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialBaseState(Enums::GamePlayTutorialStates::Ability, machine) {}
  void Enter() override;
  void Exit() override;
  // Displayed without a key lookup, so the colour tags are part of the text.
  static constexpr const char* DialogBoxInfo =
      "Well Player You just leveled up to <color=red>choose one</color> of the skills.";

 private:
  void StatSelected();
  std::string _dialogBoxInfo = DialogBoxInfo;
  engine::Subscription _statSelected;
};

class GameplayTutorialHealState : public GameplayTutorialBaseState {
 public:
  explicit GameplayTutorialHealState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialBaseState(Enums::GamePlayTutorialStates::Heal, machine) {}
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

 private:
  std::string _dialogBoxInfoKey = "TUT_HEALDIALOG";
  bool _done = false;
};
