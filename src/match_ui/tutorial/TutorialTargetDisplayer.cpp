/*
 * Drives two independent pointers. The HUD arrow sits in a holder: the holder goes to the target,
 * while the arrow's own offset, rotation and tween inside it depend on posIndex. DisplayUI places
 * the holder once, whereas DisplaySceneObject leaves it to Update, which projects the target
 * through the main camera every frame. The direction arrow has its own target and is moved and
 * turned in Update around the local hero. Build must run before Start, which picks up the arrow
 * from the holder.
 */
#include "match_ui/tutorial/TutorialTargetDisplayer.h"

#include <cmath>

#include "heroes/Player.h"
#include "match/MainApp.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void TutorialTargetDisplayer::Build() {
  engine::GameObject* holder = engine::GameObject::Create("ArrowHolder", &GetTransform());
  _arrowUIParent = holder->AddComponent<engine::RectTransform>();
  engine::GameObject::Create("Arrow", &holder->GetTransform())->AddComponent<engine::RectTransform>();
  engine::GameObject* direction = engine::GameObject::Create("DirectionArrow", &GetTransform());
  _targetPositionArrow = &direction->GetTransform();
  direction->SetActive(false);
  holder->SetActive(false);
}

// The arrow is found as the holder's first child, so another child must not be put before it. The
// closing HideArrow also drops any target set before Start, so display calls belong after it.
void TutorialTargetDisplayer::Start() {
  _parentCanvas = GetGameObject().GetComponent<engine::RectTransform>();
  if (_arrowUIParent && _arrowUIParent->GetTransform().ChildCount() > 0)
    _arrowUI = _arrowUIParent->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::RectTransform>();
  HideArrow();
}

// Called by the two display methods that may need the hero, not by Update. Once found, the hero's
// transform is kept and not looked up again.
void TutorialTargetDisplayer::FindLocalPlayer() {
  if (_localPlayer) return;
  MainApp* app = MainApp::Instance();
  if (Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr) _localPlayer = &hero->PlayerTransform();
}

void TutorialTargetDisplayer::DisplayUI(engine::Transform* target, int posIndex, bool customPosition) {
  _isDisplayUIObject = true;
  if (_arrowUIParent) _arrowUIParent->GetGameObject().SetActive(true);
  _targetObject = target;
  if (_arrowUI) {
    // The looping tween would otherwise go on changing the x position after the new placement
    // below.
    engine::tween::Kill(_arrowUI.Get());
    switch (posIndex) {
      case 0:
        _arrowUI->SetAnchoredPosition({216, -92});
        _arrowUI->GetTransform().SetLocalEulerAngles({0, 0, 55});
        break;
      case 1:
        _arrowUI->SetAnchoredPosition(customPosition ? engine::Vector2{-282, -181} : engine::Vector2{-200, 0});
        _arrowUI->GetTransform().SetLocalEulerAngles({0, 0, -65});
        break;
      case -1:
        _arrowUI->SetAnchoredPosition({-200, 0});
        _arrowUI->GetTransform().SetLocalEulerAngles({0, 0, -90});
        // Swings without end between x -200 and -250, half a second each way, until a Kill stops
        // it.
        engine::tween::AnchorPosX(*_arrowUI, -250, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
        break;
      default:
        break;
    }
  }
  if (_arrowUIParent && target) _arrowUIParent->GetTransform().SetPosition(target->GetPosition());
}

// Only records the target; the holder reaches it in the next Update, once _isDisplayUIObject is
// false.
void TutorialTargetDisplayer::DisplaySceneObject(engine::Transform* target, int posIndex) {
  FindLocalPlayer();
  _isDisplayUIObject = false;
  if (_arrowUIParent) _arrowUIParent->GetGameObject().SetActive(true);
  _targetObject = target;
  if (!_arrowUI) return;
  engine::tween::Kill(_arrowUI.Get());
  float endX = 0;
  bool moves = true;
  switch (posIndex) {
    case 0:
      _arrowUI->SetAnchoredPosition({-100, 400});
      _arrowUI->GetTransform().SetLocalEulerAngles({0, 0, -150});
      endX = -100;
      break;
    case 1:
      _arrowUI->SetAnchoredPosition({-100, 200});
      _arrowUI->GetTransform().SetLocalEulerAngles({0, 0, -150});
      endX = -100;
      break;
    case -1:
      _arrowUI->SetAnchoredPosition({-150, 0});
      _arrowUI->GetTransform().SetLocalEulerAngles({0, 0, -90});
      endX = -75;
      break;
    // An unknown index leaves the arrow where it was, without a tween.
    default:
      moves = false;
      break;
  }
  if (moves) engine::tween::AnchorPosX(*_arrowUI, endX, 0).SetLoops(-1, engine::LoopType::Yoyo);
}

// Clearing _targetObject is what stops Update from moving the holder. The direction arrow is not
// touched; it has its own hide method.
void TutorialTargetDisplayer::HideArrow() {
  if (_arrowUI) {
    engine::tween::Kill(_arrowUI.Get());
    _arrowUI->SetAnchoredPosition({-50, 0});
  }
  if (_arrowUIParent) _arrowUIParent->GetGameObject().SetActive(false);
  _targetObject = nullptr;
}

void TutorialTargetDisplayer::DisplayTargetDirection(engine::Transform* target) {
  _target = target;
  FindLocalPlayer();
  if (_targetPositionArrow) _targetPositionArrow->GetGameObject().SetActive(_target && _localPlayer);
}

void TutorialTargetDisplayer::HideTargetDirectionDisplayerArrow() {
  _target = nullptr;
  if (_targetPositionArrow) _targetPositionArrow->GetGameObject().SetActive(false);
}

void TutorialTargetDisplayer::Update() {
  if (_target && _localPlayer && _targetPositionArrow) {
    const engine::Vector3 d = _target->GetPosition() - _localPlayer->GetPosition();
    // Within 3 units of the target the arrow is hidden, and it returns when the hero moves away
    // again, since this is decided every frame.
    _targetPositionArrow->GetGameObject().SetActive(d.Magnitude() >= 3.0f);
    _targetPositionArrow->SetPosition(_localPlayer->GetPosition());
    // The angle is taken on the ground plane from x and z, then turned by half a circle: a target
    // straight along +x gives 0 + 180 = 180, one along +z gives 90 + 180 = 270.
    _targetPositionArrow->SetLocalEulerAngles({0, 0, std::atan2(d.z, d.x) * kRadToDeg + 180.0f});
  }
  // Interface targets are left out because DisplayUI has already copied their position and they
  // need no projection from the world.
  if (!_isDisplayUIObject && _targetObject && _arrowUIParent && _parentCanvas)
    if (engine::Camera* cam = engine::Camera::Main())
      _arrowUIParent->GetTransform().SetPosition(cam->WorldToScreenPoint(_targetObject->GetPosition()));
}

bool TutorialTargetDisplayer::IsArrowShown() const {
  return _arrowUIParent && _arrowUIParent->GetGameObject().ActiveSelf();
}
engine::Vector2 TutorialTargetDisplayer::ArrowPosition() const {
  return _arrowUI ? _arrowUI->GetAnchoredPosition() : engine::Vector2{};
}
// Folds angles above 180 into negative ones, so 295 is reported as -65, the form in which the
// display methods set them.
float TutorialTargetDisplayer::ArrowRotation() const {
  if (!_arrowUI) return 0;
  float z = _arrowUI->GetTransform().GetLocalEulerAngles().z;
  return z > 180 ? z - 360 : z;
}
engine::Vector3 TutorialTargetDisplayer::HolderPosition() const {
  return _arrowUIParent ? _arrowUIParent->GetTransform().GetPosition() : engine::Vector3{};
}
bool TutorialTargetDisplayer::IsDirectionArrowShown() const {
  return _targetPositionArrow && _targetPositionArrow->GetGameObject().ActiveSelf();
}
float TutorialTargetDisplayer::DirectionArrowRotation() const {
  return _targetPositionArrow ? _targetPositionArrow->GetLocalEulerAngles().z : 0.0f;
}
