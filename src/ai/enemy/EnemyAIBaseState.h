#pragma once
// One state of the enemy state machine; every hook is empty unless the state says otherwise.
#include "common/Enums.h"

class EnemyAIStateMachine;

class EnemyAIBaseState {
 public:
  EnemyAIBaseState(Enums::EnemyAIStates name, EnemyAIStateMachine* machine)
      : StateName(name), PlyStateMachine(machine), _stateMachine(machine) {}
  virtual ~EnemyAIBaseState() = default;

  const Enums::EnemyAIStates StateName;
  EnemyAIStateMachine* const PlyStateMachine;

  virtual void Enter() {}
  virtual void UpdateLogic() {}
  virtual void Exit() {}
  // A pooled enemy spawned again: the state's own timers and fields as new.
  virtual void Reset() {}

 protected:
  EnemyAIStateMachine* const _stateMachine;
};
