#pragma once
// Destroys a plain scene object when its frame-time countdown reaches zero; optionally it shrinks to
// nothing over its lifetime.
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class ObjectSelfDestroy : public engine::Component {
 public:
  float selfDestroyTime = 1;
  bool isInited = false;
  bool isScalingToEnd = false;
  engine::AnimationCurve destroyCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float destroyTimer = 0;

  void Init(const engine::Vector3& position) { GetTransform().SetPosition(position); }
  void SetTimer() { destroyTimer = selfDestroyTime; }
  void ScaleObject();

 protected:
  void Start() override;
  void Update() override;
};
