/*
 * Walks from one random spawn area to the next while the bot leads on XP. Enter sets DoNotDisturb,
 * which suspends both the machine's Hunt interruptions and the enemy search here, and Exit clears
 * it. Without a local hero to compare with, the bot goes to the none state.
 */
#include "ai/bots/AIPatrolState.h"

#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AINoneState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/IBotMatchRules.h"
#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "platform/engine/Random.h"

namespace {
void GoToRandomArea(AIStateMachine* m) {
  const std::vector<engine::Vector3> areas = BotMatchRules().SpawnAreaPositions();
  // A map without spawn areas sends the bot to the world origin.
  m->UpdateAStarTarget(areas.empty() ? engine::Vector3::Zero()
                                     : areas[engine::Random::Range(0, static_cast<int>(areas.size()))]);
}
}  // namespace

void AIPatrolState::Enter() {
  AIStateMachine* m = _stateMachine;
  m->Walk();
  m->DoNotDisturb = true;
  _localPlayer = BotMatchRules().LocalHero();
  if (m->HasStateAuthority()) GoToRandomArea(m);
}

void AIPatrolState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  Player* local = _localPlayer.Get();
  if (!local) {
    m->ChangeState(m->NoneState());
    return;
  }
  PlayerXPController* xp = local->PlayerXPController();
  // With 100 XP for the bot, the patrol goes on while the player has up to 125 and ends above
  // that.
  if (xp && static_cast<float>(m->HeroMatchXP()) * LeadFactor < static_cast<float>(xp->GetPlayerGainTotalXP()))
    m->ChangeState(m->TargetAreaState());
  if (!m->DoNotDisturb && m->QueryLayer(_enemySearchRange, m->EnemyLayer, hits) > 0) {
    m->EnemyInArea = m->Nearest(hits);
    m->ChangeState(m->FollowEnemyState());
  } else if (engine::Vector3::Distance(m->HeroPosition(), m->DestPosition) < AreaReachDistance &&
             m->HasStateAuthority()) {
    GoToRandomArea(m);
  }
}

void AIPatrolState::Exit() { _stateMachine->DoNotDisturb = false; }
