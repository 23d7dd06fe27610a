/*
 * Keeps the two steering axes up to date once per frame from the joystick or the keyboard, and
 * shows the joystick when the match start event arrives.
 */
#include "heroes/InputHandler.h"

#include "common/MatchEvents.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

void InputHandler::OnEnable() {
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void InputHandler::OnDestroy() {
  // A newer instance may have taken the slot in its Awake, and destroying the older one must not
  // clear it.
  if (_instance.Get() == this) _instance.Reset();
}

void InputHandler::GameStarted() {
  SetJoystick();
  if (joystickInput) joystickInput->Visible = true;
  IsGameStarted = true;
}

void InputHandler::SetJoystick() {
  if (!joystickInput) joystickInput = engine::FindObjectOfType<sdk::Joystick>();
}

void InputHandler::GetPlayerInput() {
  SetJoystick();
  // The frame that hides the joystick returns early and leaves both axes as they were; later
  // frames read them again.
  if (!IsGameStarted && joystickInput && joystickInput->Visible) {
    joystickInput->Visible = false;
    return;
  }
  if (IsJoystickBasedMovement) {
    if (!joystickInput) return;
    horizontalAxis = joystickInput->Horizontal();
    verticalAxis = joystickInput->Vertical();
  } else {
    horizontalAxis = engine::Input::GetAxis("Horizontal");
    verticalAxis = engine::Input::GetAxis("Vertical");
  }
}
