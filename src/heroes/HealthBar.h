#pragma once
// The floating bar above a hero: life number, current-life fill, the trailing lost-life fill, crown,
// name and in-match level. Widths between 0 and FillMaxValue draw the bar.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"

class HealthBar : public engine::Component {
 public:
  engine::Ref<engine::Transform> HealthBarTransform;
  engine::Ref<engine::Text> HealthText;
  engine::Ref<engine::RectTransform> LifeDecreaseSlider;
  engine::Ref<engine::RectTransform> CurrentLifeSlider;
  engine::Ref<engine::Image> CurrentLifeImage;
  engine::Ref<engine::GameObject> CrownImage;
  std::string FillAISprite = "healthbar_fill_ai";
  engine::Ref<engine::Text> PlayerName;
  engine::Ref<engine::Text> LevelText;
  float FillMaxValue = 0;

  // A bar object with its parts under `parent` (the hero's bar when its template brings none).
  static HealthBar* Create(engine::Transform& parent);

 protected:
  void Awake() override;
};
