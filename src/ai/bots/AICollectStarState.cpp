/*
 * Walks the bot to the star held in ClosestXPStarInSight, aiming at it again on each update, and
 * goes to the wait state once the star is gone or taken.
 */
#include "ai/bots/AICollectStarState.h"

#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AIWaitState.h"
#include "heroes/XPStar.h"
#include "platform/engine/GameObject.h"

namespace {
bool StarGone(const engine::Ref<engine::Transform>& star) {
  if (!AIStateMachine::Exists(star)) return true;
  XPStar* pickup = star->GetGameObject().GetComponent<XPStar>();
  // An object without an XPStar component counts as still there: only its disappearance ends the
  // walk.
  return pickup && pickup->IsTaken();
}
}  // namespace

void AICollectStarState::Enter() {
  AIStateMachine* m = _stateMachine;
  m->Walk();
  if (AIStateMachine::Exists(m->ClosestXPStarInSight)) m->UpdateAStarTarget(m->ClosestXPStarInSight->GetPosition());
}

void AICollectStarState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  if (!m->HasStateAuthority()) return;
  if (StarGone(m->ClosestXPStarInSight)) {
    m->ChangeState(m->WaitState());
    return;
  }
  m->UpdateAStarTarget(m->ClosestXPStarInSight->GetPosition());
}
