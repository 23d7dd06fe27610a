/*
 * Keeps an enemy standing and striking at its target. Enter stops the movement; each UpdateLogic
 * then turns the enemy, waits for the attack timer, tests sight and range, and attacks. It goes to
 * the none state when the match is paused or inactive, and to the chase or try state when the
 * target is out of range.
 */
#include "ai/enemy/EnemyAIAttackState.h"

#include <cmath>

#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAINoneState.h"
#include "ai/enemy/EnemyAIStateHelpers.h"
#include "ai/enemy/EnemyAITryState.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/GameContext.h"
#include "heroes/Player.h"
#include "platform/physics/LayerMask.h"

void EnemyAIAttackState::Enter() {
  _stateMachine->RPC_PlayerInAttackState(true);
  EnemyAIStateHelpers::StopMoving(_stateMachine);
  EnemyAIStateHelpers::Idle(_stateMachine);
  EnemyAIStateHelpers::BossSound(_stateMachine, Enums::BossSoundTypes::Attack);
}

namespace {
// The object must be valid before the networked IsDead is read. A target that is neither hero nor
// enemy counts as alive.
bool IsDeadTarget(engine::Transform& target) {
  engine::GameObject& go = target.GetGameObject();
  if (Player* hero = go.GetComponent<Player>()) return hero->IsDead();
  if (EnemyAI* enemy = go.GetComponent<EnemyAI>())
    return enemy->Object() && enemy->Object()->IsValid() && enemy->IsDead;
  return false;
}
}  // namespace

// Arcing shots skip the wall test, and without a runner the target counts as visible.
bool EnemyAIAttackState::CheckIfPlayerVisibleToEnemy() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  engine::Transform* target = m->TargetInArea.Get();
  if (!enemy || !target) return false;
  if (enemy->EnemyData().missileType == Enums::MissileType::ArcingShot) return true;
  net::NetworkRunner* runner = m->Runner();
  if (!runner) return true;
  const engine::Vector3 from = m->GetTransform().GetPosition();
  const engine::Vector3 to = target->GetPosition();
  const engine::Vector3 dir = (to - from).Magnitude() > 0 ? (to - from).Normalized() : engine::Vector3::Forward();
  static thread_local std::vector<net::LagCompensatedHit> walls;
  runner->LagCompensation().RaycastAll(from, dir, enemy->EnemyData().EnemyRangeStats.EnemtAttackRange,
                                       m->GetInpuAuthotirty(), walls, 1 << physics::LayerMask::Wall);
  float nearest = 1000;
  for (const net::LagCompensatedHit& hit : walls)
    if (engine::Transform* t = hit.Transform.Get())
      nearest = std::min(nearest, engine::Vector3::Distance(from, t->GetPosition()));
  // Compares distances to transform positions: a wall at 4 hides a target at 6, a wall at 8 does
  // not. Without a hit, nearest stays 1000.
  return !(nearest < engine::Vector3::Distance(from, to));
}

void EnemyAIAttackState::UpdateLogic() {
  EnemyAIStateMachine* m = _stateMachine;
  EnemyAI* enemy = m->Enemy();
  if (!enemy) return;
  IEnemyMatchRules& rules = EnemyMatchRules();
  if (rules.IsGamePaused() || !rules.IsGameActive()) {
    m->ChangeState(m->NoneState.get());
    return;
  }
  const SingleEnemyData& data = enemy->EnemyData();
  if (data.IsIdleAttacker()) return;
  if (engine::Transform* target = m->TargetInArea.Get()) {
    engine::Vector3 d = target->GetPosition() - m->GetTransform().GetPosition();
    // Yaw is measured from the z axis in degrees: an offset along +x gives 90, along +z gives 0.
    // This runs before the timer test, so the enemy keeps facing its target between attacks.
    if (d.x != 0 || d.z != 0) m->GetTransform().SetYaw(std::atan2(d.x, d.z) * 57.29577951f);
  }
  if (!EnemyAttackTimer.ExpiredOrNotRunning(m->Runner())) return;
  engine::Transform* target = m->TargetInArea.Get();
  if (!target) {
    m->EnemyExitingStateWithObsoloteTarget();
    return;
  }
  // The timer is not restarted here, so a hidden target is tested again on the next update.
  if (!CheckIfPlayerVisibleToEnemy()) return;
  const float distance = engine::Vector3::Distance(target->GetPosition(), m->GetTransform().GetPosition());
  // The comparison is strict: with a range of 5, a target at exactly 5 is out of range.
  if (distance < data.EnemyRangeStats.EnemtAttackRange) {
    if (IsDeadTarget(*target)) m->TargetInArea = nullptr;
    if (enemy->AnimationController) enemy->AnimationController->RPC_PlayAttackAnim();
    if (enemy->AttackController) {
      enemy->AttackController->Attack();
      EnemyAI::OnEnemyAttacked.Raise(enemy);
    }
    // EnemySpeed serves as the seconds between two attacks, so a larger value means slower
    // attacks.
    EnemyAttackTimer = net::TickTimer::CreateFromSeconds(m->Runner(), data.EnemySpeed);
    return;
  }
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  if (mode != Enums::GameMode::Try && mode != Enums::GameMode::AdvancedTry) {
    m->ChangeState(m->ChaseState.get());
    EnemyAIStateHelpers::SetTarget(m, target->GetPosition());
  } else {
    m->ChangeState(m->TryState.get());
  }
}
