#pragma once
// The health bar over an enemy, boss or enemy missile with life: it faces the camera, shows life as a
// whole number and animates a trailing bar when life drops.
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAIHealhBar : public net::NetworkBehaviour {
 public:
  engine::Ref<engine::Transform> HealthBarRoot;
  engine::Ref<engine::RectTransform> LifeDecreaseSlider;
  engine::Ref<engine::RectTransform> CurrentLifeBar;
  engine::Ref<engine::Text> HealthText;
  engine::Ref<engine::GameObject> EnfectedObject;

  engine::RectTransform* CurrentLifeSlider() const { return CurrentLifeBar.Get(); }
  float FillMaxValue() const { return _fillMaxValue; }

  // The filled width for a life: full width x current / max, within 0 .. full width; 0 without a
  // maximum (a bar of no life is empty, never a division by 0).
  static float FillWidth(float fillMaxValue, float current, float max);

  void InitHealthBar(int maxLife);
  void BeginAnimatingLife(int currentLife, int maxLife, int lastDamage);
  void ResetSliderSizeDelta(float width);
  void AnimateLife(float targetWidth);

  void Spawned() override;

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<engine::Camera> _mainCam;
  engine::Sequence _healthBarSequence;
  float _fillMaxValue = 0;
};
