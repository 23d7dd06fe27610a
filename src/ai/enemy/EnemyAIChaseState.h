#pragma once
// Following the target until it is close enough to attack or lost.
#include "ai/enemy/EnemyAIBaseState.h"

class EnemyAIChaseState : public EnemyAIBaseState {
 public:
  explicit EnemyAIChaseState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Chase, machine) {}
  void Enter() override;
  void UpdateLogic() override;
};
