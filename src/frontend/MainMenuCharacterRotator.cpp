/*
 * Turns sideways drags into the yaw of a wired model and shows or hides it as the menu page
 * changes. Page changes and touch checks write to `_view`, and Apply copies that to the model, so
 * the view stays right even while no model is wired.
 */
#include "frontend/MainMenuCharacterRotator.h"

#include <cmath>

#include "frontend/BottomBarControl.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

void MainMenuCharacterRotator::Awake() {
  // A second rotator leaves with its object.
  if (!ClaimInstance(this)) engine::Destroy(&GetGameObject());
}

void MainMenuCharacterRotator::OnDestroy() {
  // The check keeps a second rotator, destroyed from Awake, from releasing the first one's claim.
  if (Instance() == this) ReleaseInstance(this);
}

void MainMenuCharacterRotator::OnEnable() {
  _subscriptions += BottomBarControl::OnPanelChanged.Subscribe(
      this, [this](Enums::MenuState state) { MenuPanelActiveControl(state); });
}

void MainMenuCharacterRotator::OnDisable() { _subscriptions.Clear(); }

void MainMenuCharacterRotator::Wire(engine::GameObject* model) {
  _playerTransform = model;
  Apply();
}

void MainMenuCharacterRotator::MenuPanelActiveControl(Enums::MenuState state) {
  _view.HomePanelActive = false;
  if (state != Enums::MenuState::Home) {
    PlayerSetActive(false);
    return;
  }
  PlayerSetActive(true);
  if (engine::GameObject* model = _playerTransform.Get())
    if (auto* animator = model->GetComponent<engine::Animator>()) animator->Play("MenuIdle");
  _view.Yaw = StartYaw;
  _view.HomePanelActive = true;
  Apply();
}

void MainMenuCharacterRotator::PlayerSetActive(bool active) {
  _view.ModelShown = active;
  Apply();
}

void MainMenuCharacterRotator::Update() {
  CheckTouchDown();
  CheckRotation();
  CheckTouchUp();
}

void MainMenuCharacterRotator::CheckTouchDown() {
  if (_view.TouchStarted || !engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vector2 at = engine::Input::MousePosition();
  if (IsOverInterface && IsOverInterface(at)) return;
  _view.TouchStarted = true;
  _oldTouchPos = at;
}

void MainMenuCharacterRotator::CheckRotation() {
  if (!_view.TouchStarted || !_view.HomePanelActive) return;
  const engine::Vector2 at = engine::Input::MousePosition();
  const float dx = at.x - _oldTouchPos.x;
  if (std::fabs(dx) > RotTreshold) {
    // From yaw 60, a step of 30 pixels to the right gives 60 - 30 * 1 = 30.
    _view.Yaw -= dx * RotateAmount;
    Apply();
  }
  // Moves on even when nothing turned, so dx is the step since the last check and movement below
  // the threshold is dropped, not summed.
  _oldTouchPos = at;
}

// Runs after CheckRotation in Update, so movement in the frame of the release still turns the
// model.
void MainMenuCharacterRotator::CheckTouchUp() {
  if (!_view.TouchStarted || !engine::Input::GetMouseButtonUp(0)) return;
  _view.TouchStarted = false;
  _oldTouchPos = engine::Input::MousePosition();
}

void MainMenuCharacterRotator::Apply() {
  engine::GameObject* model = _playerTransform.Get();
  if (!model) return;
  model->SetActive(_view.ModelShown);
  engine::Transform& t = model->GetTransform();
  const engine::Vector3 angles = t.GetLocalEulerAngles();
  t.SetLocalEulerAngles({angles.x, _view.Yaw, angles.z});
}
