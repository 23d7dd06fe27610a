#pragma once
// The try modes: standing, attacking what comes within attack range.
#include "ai/enemy/EnemyAIBaseState.h"

class EnemyAITryState : public EnemyAIBaseState {
 public:
  explicit EnemyAITryState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Try, machine) {}
  void Enter() override;
  void UpdateLogic() override;
};
