/*
 * Shows the stun effect, halts the enemy and starts a one-second timer on entry, then asks the
 * machine for the way out. Exit removes the effect, so it also disappears when something else,
 * such as a pause, ends the stun early.
 */
#include "ai/enemy/EnemyAIStunnedState.h"

#include "ai/enemy/EnemyAIDebuffController.h"
#include "ai/enemy/EnemyAIStateHelpers.h"

void EnemyAIStunnedState::Enter() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  if (!enemy || enemy->IsDead) return;
  if (enemy->DebuffController) enemy->DebuffController->RPC_ActivateStunEffect(enemy->Object());
  EnemyAIStateHelpers::Idle(m);
  EnemyAIStateHelpers::StopMoving(m);
  _enemyDebuffTimer = net::TickTimer::CreateFromSeconds(m->Runner(), 1);
}

void EnemyAIStunnedState::UpdateLogic() {
  // A timer that was never started counts as finished, so an Enter that returned early doesn't
  // hold the enemy here.
  if (_enemyDebuffTimer.ExpiredOrNotRunning(_stateMachine->Runner()))
    _stateMachine->EnemyExitingStateWithObsoloteTarget();
}

void EnemyAIStunnedState::Exit() {
  EnemyAI* enemy = _stateMachine->Enemy();
  if (enemy && enemy->DebuffController) enemy->DebuffController->DeActiveEffect();
}
