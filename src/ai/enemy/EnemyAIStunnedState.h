/*
 * Adds just a timer to the base state; Enter starts it and UpdateLogic waits for it.
 */
#pragma once
// Stunned for one second, then the obsolete-target exit.
#include "ai/enemy/EnemyAIBaseState.h"
#include "platform/net/TickTimer.h"

class EnemyAIStunnedState : public EnemyAIBaseState {
 public:
  explicit EnemyAIStunnedState(EnemyAIStateMachine* machine)
      : EnemyAIBaseState(Enums::EnemyAIStates::Stunned, machine) {}
  float targetDistanceTreshold = 1;
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;
  // Called from the machine's ResetState, so a reused enemy doesn't carry over the timer of an
  // earlier stun.
  void Reset() override { _enemyDebuffTimer = net::TickTimer::None(); }

 private:
  net::TickTimer _enemyDebuffTimer;
};
