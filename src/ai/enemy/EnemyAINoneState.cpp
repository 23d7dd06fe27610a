/*
 * Entering halts the enemy and, if its network object is valid, plays idle.
 */
#include "ai/enemy/EnemyAINoneState.h"

#include "ai/enemy/EnemyAIStateHelpers.h"

void EnemyAINoneState::Enter() {
  EnemyAIStateHelpers::StopMoving(_stateMachine);
  if (_stateMachine->Object() && _stateMachine->Object()->IsValid()) EnemyAIStateHelpers::Idle(_stateMachine);
}
