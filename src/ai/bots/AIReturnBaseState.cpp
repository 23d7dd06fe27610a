/*
 * Sends the bot to the object named HealArea and keeps it there until its life has recovered. With
 * DoNotDisturb set, as when Decide sends the bot here to heal, enemies are ignored; otherwise one
 * in range ends the state.
 */
#include "ai/bots/AIReturnBaseState.h"

#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

void AIReturnBaseState::Enter() {
  AIStateMachine* m = _stateMachine;
  m->Walk();
  if (!m->HasStateAuthority()) return;
  if (engine::GameObject* area = engine::FindObjectByName("HealArea")) {
    m->UpdateAStarTarget(area->GetTransform().GetPosition());
    return;
  }
  engine::Debug::LogError("Could not find heal area with name. Check scene");
  m->UpdateAStarTarget(engine::Vector3::Zero());
}

void AIReturnBaseState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  // The query is skipped while DoNotDisturb is set, so hits may then be out of date.
  const bool inSight = !m->DoNotDisturb && m->QueryLayer(_enemySearchRange, m->EnemyLayer, hits) > 0;
  if (m->DoNotDisturb || !inSight) {
    if (m->HasStateAuthority() && engine::Vector3::Distance(m->HeroPosition(), m->DestPosition) < StandDistance)
      m->Stand();
    if (m->HeroLifeFillRate() > HealedFillRate) {
      // Lets the machine's Hunt decisions run again, which Decide had suspended on sending the bot
      // here.
      m->DoNotDisturb = false;
      m->ChangeState(m->TargetAreaState());
    }
    return;
  }
  m->EnemyInArea = m->Nearest(hits);
  m->ChangeState(m->FollowEnemyState());
}
