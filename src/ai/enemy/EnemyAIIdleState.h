#pragma once
// Standing at home, looking for a hero within the detect range.
#include "ai/enemy/EnemyAIBaseState.h"

class EnemyAIIdleState : public EnemyAIBaseState {
 public:
  explicit EnemyAIIdleState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Idle, machine) {}
  void Enter() override;
  void UpdateLogic() override;
};
