/*
 * Entering plays the death animation through a remote call and puts the hero's object on layer 1;
 * leaving returns the animator to Idle.
 */
#include "heroes/PlayerDeadState.h"

#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "platform/engine/GameObject.h"

void PlayerDeadState::Enter() {
  if (PlayerAnimationController* anim = _stateMachine->Animation()) anim->RPCPlayerDeadAnim();
  _stateMachine->GetGameObject().SetLayer(1);
}

void PlayerDeadState::Exit() {
  if (PlayerAnimationController* anim = _stateMachine->Animation())
    if (engine::Animator* animator = anim->PlayerAnimator.Get()) animator->Play("Idle");
}
