#pragma once
// Waiting: from spawn until activation, while the match is paused, after the match ended.
#include "ai/enemy/EnemyAIBaseState.h"

class EnemyAINoneState : public EnemyAIBaseState {
 public:
  explicit EnemyAINoneState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::None, machine) {}
  float targetDistanceTreshold = 1;
  void Enter() override;
  void CheckAIRaidState() {}
  void SetTargetDistanceTreshold() { targetDistanceTreshold = 0.1f; }
};
