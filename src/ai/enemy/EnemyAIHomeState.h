#pragma once
// Walking back to the home position, reacting to heroes on the way unless uninterruptible.
#include "ai/enemy/EnemyAIBaseState.h"

class EnemyAIHomeState : public EnemyAIBaseState {
 public:
  explicit EnemyAIHomeState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Home, machine) {}
  void Enter() override;
  void UpdateLogic() override;
};
