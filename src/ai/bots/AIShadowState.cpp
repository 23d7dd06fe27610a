/*
 * Runs the bot to the local hero, aiming again on each update since that hero moves, and goes on
 * to the target-area state once it is near.
 */
#include "ai/bots/AIShadowState.h"

#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/IBotMatchRules.h"
#include "heroes/Player.h"
#include "platform/net/NetworkObject.h"

void AIShadowState::Enter() {
  AIStateMachine* m = _stateMachine;
  _targetPlayer = BotMatchRules().LocalHero();
  m->Walk();
  if (Player* target = _targetPlayer.Get()) m->UpdateAStarTarget(target->PlayerTransform().GetPosition());
}

void AIShadowState::UpdateLogic() {
  AIStateMachine* m = _stateMachine;
  Player* hero = m->RelatedPlayer.Get();
  // Without a valid network object the state waits and does not change.
  if (!hero || !hero->Object() || !hero->Object()->IsValid()) return;
  Player* target = _targetPlayer.Get();
  // With no local hero to run to there is nothing to shadow.
  if (!target ||
      engine::Vector3::Distance(m->HeroPosition(), target->PlayerTransform().GetPosition()) < ReachDistance) {
    m->ChangeState(m->TargetAreaState());
    return;
  }
  m->Walk();
  m->UpdateAStarTarget(target->PlayerTransform().GetPosition());
}
