#pragma once
// The tutorial's pointers: an arrow on the HUD pointing at an interface element or following a
// scene object on screen, and a direction arrow around the local hero turned toward a target.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

class TutorialTargetDisplayer : public engine::Component {
 public:
  // Builds the arrow holder, the arrow (its first child) and the direction arrow under this object.
  void Build();

  void DisplaySceneObject(engine::Transform* target, int posIndex);
  void DisplayUI(engine::Transform* target, int posIndex, bool customPosition);
  void HideArrow();
  void DisplayTargetDirection(engine::Transform* target);
  void HideTargetDirectionDisplayerArrow();

  // What the pointers show.
  bool IsArrowShown() const;
  bool IsDisplayUIObject() const { return _isDisplayUIObject; }
  engine::Transform* ArrowTarget() const { return _targetObject.Get(); }
  engine::Vector2 ArrowPosition() const;
  float ArrowRotation() const;  // z, degrees
  engine::Vector3 HolderPosition() const;
  bool IsDirectionArrowShown() const;
  float DirectionArrowRotation() const;  // z, degrees

 protected:
  void Start() override;
  void Update() override;

 private:
  void FindLocalPlayer();

  engine::Ref<engine::Transform> _targetObject;
  engine::Ref<engine::RectTransform> _parentCanvas;
  engine::Ref<engine::RectTransform> _arrowUIParent;
  engine::Ref<engine::RectTransform> _arrowUI;
  bool _isDisplayUIObject = false;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::Transform> _targetPositionArrow;
  engine::Ref<engine::Transform> _localPlayer;
};
