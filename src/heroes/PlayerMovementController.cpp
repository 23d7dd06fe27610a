/*
 * Applies each tick's input straight to the position and drives the run trigger and the facing
 * from the same direction.
 */
#include "heroes/PlayerMovementController.h"

#include "platform/net/NetworkInputData.h"
#include "platform/net/NetworkRunner.h"

void PlayerMovementController::Spawned() {
  _animator = GetGameObject().GetComponentInChildren<engine::Animator>();
  if (HasInputAuthority() && CircleArea) CircleArea->SetActive(true);
}

void PlayerMovementController::FixedUpdateNetwork() {
  net::NetworkInputData input;
  // Without input for this tick, the position and IsMoving stay as they were.
  if (!GetInput(input)) return;
  // Vertical maps to negative x and Horizontal to z, so 1 and 0 give (-1, 0, 0).
  PlayerMoveDirection = {-input.Vertical, 0, input.Horizontal};
  engine::Transform& t = GetTransform();
  t.SetPosition(t.GetPosition() + PlayerMoveDirection * (MoveSpeed * Runner()->DeltaTime()));
  // Either axis at 0 reads as standing (a purely straight input moves the hero but is not "moving").
  if (PlayerMoveDirection.x == 0 || PlayerMoveDirection.z == 0) {
    IsMoving = false;
    if (_animator) _animator->ResetTrigger("run");
  } else {
    IsMoving = true;
    if (_animator) _animator->SetTrigger("run");
    t.SetRotation(engine::Quaternion::LookRotation(PlayerMoveDirection));
  }
}
