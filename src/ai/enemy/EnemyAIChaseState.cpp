/*
 * Every update searches for heroes again, switches to the closest one found and passes the
 * target's position to the movement controller. It then moves to Attack inside the prepare-attack
 * range, stays while the target is within the lost range, and otherwise leaves the state.
 */
#include "ai/enemy/EnemyAIChaseState.h"

#include "ai/enemy/EnemyAIAttackState.h"
#include "ai/enemy/EnemyAIStateHelpers.h"
#include "common/Utilities.h"

void EnemyAIChaseState::Enter() {
  _stateMachine->RPC_PlayerInAttackState(true);
  EnemyAIStateHelpers::Run(_stateMachine);
  EnemyAIStateHelpers::BossSound(_stateMachine, Enums::BossSoundTypes::Walk);
}

void EnemyAIChaseState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  EnemyAIMovementController* move = EnemyAIStateHelpers::Move(m);
  if (!enemy || !move) return;
  m->SearchTargets(m->DetectRange());
  engine::Transform* chosen = Utilities::GetClosesTransformInHits(m->GetTransform(), m->PlayersAround);
  if (chosen && chosen != m->TargetInArea.Get()) {
    m->TargetInArea = chosen;
    move->RPC_SetTarget(chosen->GetPosition());
  }
  engine::Transform* target = m->TargetInArea.Get();
  if (target) move->UpdateTarget(target->GetPosition());
  const auto& ranges = enemy->EnemyData().EnemyRangeStats;
  // Measured to the movement controller's DestPosition, not to the target itself, so the target
  // update above comes first.
  const float d = engine::Vector3::Distance(move->DestPosition, m->GetTransform().GetPosition());
  if (target && d < ranges.GetEnemyTargetLostRange()) {
    if (d < ranges.EnemyPrepareAttackRange) {
      move->RPC_ResetTarget();
      m->ChangeState(m->AttackState.get());
    }
    return;
  }
  m->EnemyExitingStateWithObsoloteTarget();
}
