/*
 * Walks the hero to the Heal booster point and returns to Defend. While the state lasts, the
 * point's solid colliders are off so that the hero can step on it; Exit turns them on again
 * whichever way the state ends.
 */
#include "ai/bots/AIHealBoosterState.h"

#include "ai/bots/AIDefendState.h"
#include "ai/bots/AIStateMachine.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/PlayerSorroundingController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

void AIHealBoosterState::Enter() {
  engine::Debug::Log("AI entered heal booster state");
  AIStateMachine* m = _stateMachine;
  _relatedPlayer = m->RelatedPlayer;
  _localPlayerSorroundings = m->PlayerSorroundings;
  _healBoosterPoint = m->GetBoosterArea(Enums::CoopBoosterTypes::Heal);
  CoopSceneBoosterPoint* point = _healBoosterPoint.Get();
  m->ActivateBoosterAreaForAI(point);
  m->Walk();
  if (point) m->UpdateAStarTarget(point->GetTransform().GetPosition());
}

void AIHealBoosterState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  CoopSceneBoosterPoint* point = _healBoosterPoint.Get();
  // Also covers a scene without such a point, since CanAfford is false for null.
  if (!AIDefendState::CanAfford(*m, point)) {
    m->ChangeState(m->DefendState.get());
    return;
  }
  const PlayerSorroundingController* around = _localPlayerSorroundings.Get();
  // Defend checks the same LastHitBooster value, which keeps it from sending the bot straight
  // back.
  if ((around && around->LastHitBooster() == Enums::CoopBoosterTypes::Heal) || m->HeroLifeFillRate() >= 1.0f) {
    m->ActivateBoosterAreaForAI(nullptr);
    m->ChangeState(m->DefendState.get());
    return;
  }
  m->Walk();
}

void AIHealBoosterState::Exit() { _stateMachine->ActivateBoosterAreaForAI(nullptr); }
