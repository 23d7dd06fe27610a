/*
 * Each update reads the input and keeps the run animation going; the state authority then either
 * returns to idle or sets velocity and facing. Exit stops the body.
 */
#include "heroes/PlayerMovingState.h"

#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/Rigidbody.h"

void PlayerMovingState::Enter() {
  if (PlayerAnimationController* anim = _stateMachine->Animation()) anim->RPC_PlayRunAnim();
}

void PlayerMovingState::UpdateLogic() {
  _stateMachine->GetPlayerInput();
  // Enter starts the run once; this brings it back if another animation has replaced it.
  if (PlayerAnimationController* anim = _stateMachine->Animation())
    if (engine::Animator* animator = anim->PlayerAnimator.Get())
      if (!animator->IsInState("Run")) {
        animator->SetBool("Idle", false);
        animator->Play("Run");
      }
  if (_stateMachine->HasStateAuthority()) HostMovement();
}

void PlayerMovingState::HostMovement() {
  if (!_stateMachine->HasMoveInput()) {
    _stateMachine->ChangeState(_stateMachine->IdleState());
    return;
  }
  // Bots stop here, after the idle check, so their velocity and turn are left alone.
  if (!_stateMachine->IsRealPlayer()) return;
  physics::Rigidbody* body = _stateMachine->PlayerRB.Get();
  const engine::Vector3 direction = _stateMachine->PlayerMoveDirection.Normalized();
  SkillStatController* stats = _stateMachine->Stats();
  const float speed = stats ? stats->GetStatValue(Enums::StatTypes::MoveSpeed) : 0.0f;
  if (body) body->SetVelocity(direction * speed * _playerMovementMultiplier);
  // One turn toward the current direction; a new one only when the direction changed.
  const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
  // A shift of 0.5 degrees or less lets the running turn finish instead of restarting its 0.2
  // seconds each tick.
  if (!_turn.IsActive() || engine::Quaternion::Angle(look, _turnTarget) > 0.5f) {
    _turn.Kill();
    _turnTarget = look;
    _turn = engine::tween::Rotate(_stateMachine->GetTransform(), look.EulerAngles(), _smoothRotationDuration);
  }
  // Distance walked over the tick (the tick's length, whatever the frame rate).
  if (body && _stateMachine->Runner())
    _playerTotalMovement += body->GetVelocity().Magnitude() * _stateMachine->Runner()->DeltaTime();
}

void PlayerMovingState::Exit() {
  // Without this the body could carry its walking velocity into the next state.
  if (physics::Rigidbody* body = _stateMachine->PlayerRB.Get()) body->SetVelocity(engine::Vector3::Zero());
}
