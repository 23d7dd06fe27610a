/*
 * Walks the hero to the Level booster point with that point's solid colliders off, and returns to
 * Defend on a purchase, on arrival or when the coins no longer suffice. Exit turns the colliders
 * on again in each case.
 */
#include "ai/bots/AILevelUpBoosterState.h"

#include "ai/bots/AIDefendState.h"
#include "ai/bots/AIStateMachine.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/PlayerSorroundingController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

void AILevelUpBoosterState::Enter() {
  engine::Debug::Log("AI entered levelup booster state");
  AIStateMachine* m = _stateMachine;
  _relatedPlayer = m->RelatedPlayer;
  _localPlayerSorroundings = m->PlayerSorroundings;
  _levelUpPoint = m->GetBoosterArea(Enums::CoopBoosterTypes::Level);
  CoopSceneBoosterPoint* point = _levelUpPoint.Get();
  m->ActivateBoosterAreaForAI(point);
  m->Walk();
  if (point) m->UpdateAStarTarget(point->GetTransform().GetPosition());
}

void AILevelUpBoosterState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  CoopSceneBoosterPoint* point = _levelUpPoint.Get();
  // This check has to stay ahead of the distance test below, which uses the point without testing
  // it: CanAfford is false for null.
  if (!AIDefendState::CanAfford(*m, point)) {
    m->ChangeState(m->DefendState.get());
    return;
  }
  const PlayerSorroundingController* around = _localPlayerSorroundings.Get();
  // The last hit booster tells of the purchase; coming within 0.5 ends the visit even without one.
  if ((around && around->LastHitBooster() == Enums::CoopBoosterTypes::Level) ||
      engine::Vector3::Distance(m->HeroPosition(), point->GetTransform().GetPosition()) < PointReach) {
    m->ActivateBoosterAreaForAI(nullptr);
    m->ChangeState(m->DefendState.get());
    return;
  }
  m->Walk();
}

void AILevelUpBoosterState::Exit() { _stateMachine->ActivateBoosterAreaForAI(nullptr); }
