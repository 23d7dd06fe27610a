#pragma once
// Dead: the death animation, off every searched layer.
#include "ai/enemy/EnemyAIBaseState.h"

class EnemyAIDeadState : public EnemyAIBaseState {
 public:
  explicit EnemyAIDeadState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Dead, machine) {}
  void Enter() override;
};
