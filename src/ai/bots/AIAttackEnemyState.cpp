/*
 * Decides on each update whether the bot leaves this state, continues a retreat, or starts one
 * because an enemy is too close. Leaving is checked first, for a pickup or for want of an enemy.
 * An existing custom target replaces the search for enemies, and the hit list is reused by both
 * queries of an update.
 */
#include "ai/bots/AIAttackEnemyState.h"

#include <cmath>

#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/IBotMatchRules.h"
#include "common/AppConstants.h"
#include "platform/engine/GameObject.h"

using GromvarConstants::AppConstants;

float AIAttackEnemyState::AvoidFactor(AIAvoidStyles style) {
  switch (style) {
    case AIAvoidStyles::Defensive:
      // For an attack range of 4, the three styles retreat below 4.8, 3 and 1.8 units.
      return 1.2f;
    case AIAvoidStyles::Normal:
      return 0.75f;
    case AIAvoidStyles::Risky:
      return 0.45f;
  }
  return 0.75f;
}

void AIAttackEnemyState::Enter() { _stateMachine->Stand(); }

bool AIAttackEnemyState::TestEnemy(const engine::GameObject* enemy, float factor) {
  if (!enemy) return false;
  std::optional<BotEnemyInfo> info = BotMatchRules().EnemyInfo(*enemy);
  // An enemy without valid match data never triggers a retreat.
  if (!info || !info->IsValid) return false;
  const float distance = engine::Vector3::Distance(_stateMachine->HeroPosition(), enemy->GetTransform().GetPosition());
  return distance < info->AttackRange * factor;
}

void AIAttackEnemyState::Retreat() {
  AIStateMachine* m = _stateMachine;
  _isMovingBack = true;
  // UpdateLogic measures the retreat from this point.
  _currentPosOnMoveStart = m->HeroPosition();
  m->Walk();
  m->UpdateAStarTarget(engine::Vector3::Zero());
}

void AIAttackEnemyState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  const float range = m->HeroStat(Enums::StatTypes::Range);
  const bool custom = AIStateMachine::Exists(m->CustomTarget);
  // Sent after a pickup while fighting: standing would never take it.
  if (m->HasPickupTarget()) {
    m->ChangeState(m->FollowEnemyState());
    return;
  }
  if (!custom) {
    m->QueryLayer(range, m->EnemyLayer, hits);
    engine::Transform* nearest = m->Nearest(hits);
    // The player's first matches: a mini boss nearly beaten is left to the player.
    if (nearest && BotMatchRules().Mode() == Enums::GameMode::Hunt &&
        BotMatchRules().TotalPlayedMatchCount() < AppConstants::Simplified_Game_UntilLevel) {
      std::optional<BotEnemyInfo> info = BotMatchRules().EnemyInfo(nearest->GetGameObject());
      if (info && info->IsMiniBoss &&
          info->CurrentLife < std::trunc(AppConstants::Simplified_AI_No_Attack_Boss_Life * info->MaxLife))
        nearest = nullptr;
    }
    m->EnemyInArea = nearest;
    if (!nearest) {
      m->ChangeState(m->TargetAreaState());
      return;
    }
  }
  // No new distance test happens during a retreat. With a range of 10 it ends once the hero is
  // more than 9 units from its start.
  if (_isMovingBack) {
    if (engine::Vector3::Distance(m->HeroPosition(), _currentPosOnMoveStart) > range * RetreatShare) {
      _isMovingBack = false;
      m->Stand();
    }
    return;
  }
  const float factor =
      AvoidFactor(m->AIStyle ? m->AIStyle->CheckStayInDistanceWithEnemyTreshold() : AIAvoidStyles::Normal);
  // Only the custom target is tested here; other enemies nearby cause no retreat.
  if (custom) {
    if (TestEnemy(&m->CustomTarget->GetGameObject(), factor)) Retreat();
    return;
  }
  // Uses a fixed radius instead of the hero's range, and the first enemy found too close is
  // enough.
  m->QueryLayer(ReachSearchRadius, m->EnemyLayer, hits);
  for (const net::LagCompensatedHit& hit : hits)
    if (TestEnemy(hit.GameObject.Get(), factor)) {
      Retreat();
      return;
    }
}
