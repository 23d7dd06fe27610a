/*
 * Searches the attack range at each update and hands the closest hit to the attack state. While
 * the match rules disable attacks, the search still refreshes PlayersAround, but no target is
 * taken.
 */
#include "ai/enemy/EnemyAITryState.h"

#include "ai/enemy/EnemyAIAttackState.h"
#include "ai/enemy/EnemyAIStateHelpers.h"
#include "ai/enemy/IEnemyMatchRules.h"

void EnemyAITryState::Enter() {
  _stateMachine->RPC_PlayerInAttackState(false);
  EnemyAIStateHelpers::Idle(_stateMachine);
  // GetClosestPlayer prefers a held target over new hits, so an old one left here would be
  // attacked again from out of range.
  _stateMachine->TargetInArea = nullptr;
}

void EnemyAITryState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  if (!enemy) return;
  const bool found = m->SearchTargets(enemy->EnemyData().EnemyRangeStats.EnemtAttackRange);
  if (!found || EnemyMatchRules().IsEnemyAttackDisabled()) return;
  if (engine::Transform* target = m->GetClosestPlayer()) {
    m->TargetInArea = target;
    m->ChangeState(m->AttackState.get());
  }
}
