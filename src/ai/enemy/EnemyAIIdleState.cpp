/*
 * Entering may hand over at once, to None while the game is paused or to Patrol for a patroller;
 * otherwise it clears the target and idles. Each update then searches the detect range, and the
 * closest hero leads to Chase, or straight to Attack for an enemy that cannot move.
 */
#include "ai/enemy/EnemyAIIdleState.h"

#include "ai/enemy/EnemyAIAttackState.h"
#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAINoneState.h"
#include "ai/enemy/EnemyAIPatrolState.h"
#include "ai/enemy/EnemyAIStateHelpers.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "platform/engine/Debug.h"

void EnemyAIIdleState::Enter() {
  EnemyAIStateMachine* m = _stateMachine;
  if (EnemyMatchRules().IsGamePaused()) {
    m->ChangeState(m->NoneState.get());
    // Without this return the idle setup below would run after the change of state.
    return;
  }
  EnemyAI* enemy = m->Enemy();
  if (enemy && enemy->EnemyData().EnemyStyleType == Enums::EnemyType::Patroller) {
    engine::Debug::Log("PAtroller type moved rto patrol after idle");
    m->ChangeState(m->PatrolState.get());
    return;
  }
  m->RPC_PlayerInAttackState(false);
  EnemyAIStateHelpers::Idle(m);
  m->TargetInArea = nullptr;
}

void EnemyAIIdleState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  if (!enemy) return;
  m->SearchTargets(m->DetectRange());
  engine::Transform* target = m->GetClosestPlayer();
  if (!target) return;
  m->TargetInArea = target;
  if (enemy->EnemyData().CanMove()) {
    m->ChangeState(m->ChaseState.get());
    EnemyAIStateHelpers::SetTarget(m, target->GetPosition());
  } else {
    m->ChangeState(m->AttackState.get());
  }
}
