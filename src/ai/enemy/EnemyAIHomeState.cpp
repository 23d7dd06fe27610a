/*
 * Entering sends the enemy towards its InitialPosition. Each update first looks for heroes, unless
 * CompleteStateWithoutInterrupt is set, and turns to Chase when one on the ground is found;
 * otherwise it checks whether home is reached and goes to Idle.
 */
#include "ai/enemy/EnemyAIHomeState.h"

#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAIIdleState.h"
#include "ai/enemy/EnemyAIStateHelpers.h"

void EnemyAIHomeState::Enter() {
  EnemyAIStateMachine* m = _stateMachine;
  m->RPC_PlayerInAttackState(false);
  if (EnemyAI* enemy = m->Enemy()) EnemyAIStateHelpers::SetTarget(m, enemy->InitialPosition);
  EnemyAIStateHelpers::Run(m);
}

void EnemyAIHomeState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  if (!enemy) return;
  bool found = false;
  if (!m->CompleteStateWithoutInterrupt) {
    found = m->SearchTargets(m->DetectRange());
    if (found) {
      if (engine::Transform* target = m->GetClosestPlayerOnGround()) {
        m->TargetInArea = target;
        m->ChangeState(m->ChaseState.get());
        EnemyAIStateHelpers::SetTarget(m, target->GetPosition());
      }
      return;
    }
  }
  const engine::Vector3 home = enemy->InitialPosition;
  // Arrival is a radius: 3.7 from home counts, 3.75 does not. Clearing the flag makes the next
  // walk home interruptible again.
  if (engine::Vector3::Distance(m->GetTransform().GetPosition(), home) < 3.75f) {
    m->CompleteStateWithoutInterrupt = false;
    m->ChangeState(m->IdleState.get());
    EnemyAIStateHelpers::StopMoving(m);
  }
}
