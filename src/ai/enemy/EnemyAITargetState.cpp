/*
 * Looks up the goal once on entry and steers towards its current position at each update, so a
 * moving goal is followed. Along the way it searches the detect range, and a hero found there
 * turns the walk into a chase.
 */
#include "ai/enemy/EnemyAITargetState.h"

#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAINoneState.h"
#include "ai/enemy/EnemyAIStateHelpers.h"
#include "platform/engine/World.h"

namespace {
// Returns the first active object with the tag, in the world's own order, or null. It walks
// through all objects, which is why Enter stores the result.
engine::GameObject* FindTagged(const std::string& tag) {
  for (engine::GameObject* go : engine::World::AllObjects())
    if (go && go->ActiveInHierarchy() && go->CompareTag(tag)) return go;
  return nullptr;
}
}  // namespace

void EnemyAITargetState::Enter() {
  _targetGO = FindTagged("EnemyTarget");
  _stateMachine->RPC_PlayerInAttackState(true);
  EnemyAIStateHelpers::Run(_stateMachine);
  EnemyAIStateHelpers::BossSound(_stateMachine, Enums::BossSoundTypes::Walk);
}

void EnemyAITargetState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  if (!enemy) return;
  if (engine::GameObject* goal = _targetGO.Get()) {
    const engine::Vector3 p = goal->GetTransform().GetPosition();
    if (EnemyAIMovementController* move = EnemyAIStateHelpers::Move(m)) move->UpdateTarget(p);
    if (engine::Vector3::Distance(m->GetTransform().GetPosition(), p) < 0.5f && enemy->LifeController) {
      enemy->LifeController->RPC_EnemyReachedDestination();
      return;  // removed: it looks for no one any more
    }
  } else {
    m->ChangeState(m->NoneState.get());
  }
  if (!m->Object() || !m->Object()->IsValid()) return;
  m->SearchTargets(m->DetectRange());
  if (engine::Transform* target = m->GetClosestPlayer()) {
    // Stored before the change, so the chase state finds its target in place on entry.
    m->TargetInArea = target;
    m->ChangeState(m->ChaseState.get());
    // Sent as an RPC, while the walk to the goal sets its destination directly on this peer.
    EnemyAIStateHelpers::SetTarget(m, target->GetPosition());
  }
}
