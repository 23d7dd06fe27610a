#pragma once
// One step of the in-match tutorial; the machine enters, updates and leaves it.
#include "common/Enums.h"

class GameplayTutorialStateMachine;

class GameplayTutorialBaseState {
 public:
  GameplayTutorialBaseState(Enums::GamePlayTutorialStates id, GameplayTutorialStateMachine* machine)
      : CurrentState(id), TutStateMachine(machine) {}
  virtual ~GameplayTutorialBaseState() = default;
  GameplayTutorialBaseState(const GameplayTutorialBaseState&) = delete;
  GameplayTutorialBaseState& operator=(const GameplayTutorialBaseState&) = delete;

  virtual void Enter() {}
  virtual void UpdateLogic() {}
  virtual void Exit() {}

  const Enums::GamePlayTutorialStates CurrentState;
  GameplayTutorialStateMachine* const TutStateMachine;
};

// The end of every tutorial: it does nothing and is never left.
class GameplayTutorialNoneState : public GameplayTutorialBaseState {
 public:
  explicit GameplayTutorialNoneState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialBaseState(Enums::GamePlayTutorialStates::None, machine) {}
};

// Built with the others; no step leads to it.
class GameplayTutorialBossState : public GameplayTutorialBaseState {
 public:
  explicit GameplayTutorialBossState(GameplayTutorialStateMachine* machine)
      : GameplayTutorialBaseState(Enums::GamePlayTutorialStates::Boss, machine) {}
};
