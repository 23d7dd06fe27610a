/*
 * Walks toward the custom target, or toward the enemy in sight when there is none, and hands over
 * to the attack state once within 0.9 of the hero's Range. A pickup never leads to an attack: the
 * bot walks onto it until it is gone.
 */
#include "ai/bots/AIFollowEnemyState.h"

#include "ai/bots/AIAttackEnemyState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/IBotMatchRules.h"
#include "heroes/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void AIFollowEnemyState::Enter() {
  AIStateMachine* m = _stateMachine;
  m->Walk();
  if (AIStateMachine::Exists(m->CustomTarget))
    m->UpdateAStarTarget(m->CustomTarget->GetPosition());
  else if (AIStateMachine::Exists(m->EnemyInArea))
    m->UpdateAStarTarget(m->EnemyInArea->GetPosition());
}

void AIFollowEnemyState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  if (!m->HasStateAuthority()) return;
  const bool custom = AIStateMachine::Exists(m->CustomTarget);
  // The flag catches a pickup that vanished while an earlier EnemyInArea still exists: the bot
  // roams again instead of turning on that enemy.
  if ((_chasingPickup && !m->HasPickupTarget()) || (!custom && !AIStateMachine::Exists(m->EnemyInArea))) {
    m->ChangeState(m->TargetAreaState());
    return;
  }
  engine::Transform* target = custom ? m->CustomTarget.Get() : m->EnemyInArea.Get();
  if (custom && m->HasPickupTarget()) {
    // A target that is no enemy (a cash pickup) is taken by touching it, not by standing near it:
    // walk onto it until it is gone.
    _chasingPickup = true;
    m->Walk();
    m->UpdateAStarTarget(target->GetPosition());
    return;
  }
  const float distance = engine::Vector3::Distance(m->HeroPosition(), target->GetPosition());
  // With a Range of 10 the bot keeps walking at a distance of 9 and acts below it.
  if (distance >= m->HeroStat(Enums::StatTypes::Range) * ApproachShare) return;
  if (custom) {
    m->ChangeState(m->AttackEnemyState());
    return;
  }
  if (m->CheckPlayersInArea() > 0 && engine::Random::Value() < GiveUpChance) {
    // Holds off the machine's own Hunt decisions as well.
    m->DoNotDisturb = true;
    m->ChangeState(m->TargetAreaState());
    return;
  }
  m->ChangeState(m->AttackEnemyState());
}
