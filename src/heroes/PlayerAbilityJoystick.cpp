/*
 * Presses and releases change one view record, which is then pushed to the images. A press is
 * refused while the button is unavailable, and a release always leaves it unavailable, so
 * InitializeButton has to run again before the next press. Each change of the record must be
 * followed by Apply, or the images keep their old look.
 */
#include "heroes/PlayerAbilityJoystick.h"

#include "platform/engine/GameObject.h"
#include "platform/sdk/Haptics.h"

void PlayerAbilityJoystick::InitializeButton(bool isActiveOnStart) {
  _startScale = GetTransform().GetLocalScale();
  _view.Available = isActiveOnStart;
  _view.Touched = false;
  _view.AttackImageShown = false;
  if (AttackImage) AttackImage->SetSprite({});
  if (ProgressBar) {
    _view.Progress = 1;
    _view.Available = true;
  }
  Apply();
}

void PlayerAbilityJoystick::DisableJoystick() {
  _view.Available = false;
  Apply();
}

void PlayerAbilityJoystick::PointerDown(engine::Vector2 position) {
  if (!_view.Available) return;
  _view.Touched = true;
  OnPointerDown(position);
  Apply();
  // Raised last, so listeners find the record and the images already showing the press.
  onAttackStarted.Raise();
}

void PlayerAbilityJoystick::PointerUp(engine::Vector2 position) {
  // The direction the ability goes, read before the joystick lets go of it.
  const engine::Vector2 direction = Direction();
  OnPointerUp(position);
  if (ProgressBar) _view.Progress = 0;
  // Listeners run while the record still says available and touched; both are cleared after they
  // return, so availability set by a listener is overwritten.
  onAttackButtonUp.Raise(direction);
  // The medium-impact haptic (the haptic manager's MediumImpact).
  sdk::Haptics::Play(sdk::HapticType::MediumImpact);
  _view.Available = false;
  _view.Touched = false;
  Apply();
}

void PlayerAbilityJoystick::Apply() {
  // Comparing first avoids writing to an image that already shows the right value.
  if (ProgressBar && ProgressBar->GetFillAmount() != _view.Progress) ProgressBar->SetFillAmount(_view.Progress);
  if (AttackImage && AttackImage->IsEnabled() != _view.AttackImageShown)
    AttackImage->SetEnabled(_view.AttackImageShown);
}
