#pragma once
// One state of a bot's machine. Each state object lives as long as its bot's machine, so its own
// fields keep their values between visits unless the state resets them.
#include "common/Enums.h"

class AIStateMachine;

class AIBaseState {
 public:
  AIBaseState(Enums::PlayerAIStates type, AIStateMachine* machine)
      : StateType(type), PlyStateMachine(machine), _stateMachine(machine) {}
  virtual ~AIBaseState() = default;

  const Enums::PlayerAIStates StateType;
  AIStateMachine* const PlyStateMachine;

  virtual void Enter() {}
  virtual void UpdateLogic() {}
  virtual void Exit() {}

 protected:
  AIStateMachine* const _stateMachine;
};
