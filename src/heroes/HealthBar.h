#pragma once
// The floating bar above a hero: life number, current-life fill, the trailing lost-life fill, crown,
// name and in-match level. Widths between 0 and FillMaxValue draw the bar. Its life part is one View
// (a life-bar model on game time, LifeBarModel) that Apply alone writes to the rects and the text.
#include <string>

#include "heroes/LifeBarModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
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

  using View = LifeBarView;
  static constexpr float PulsePeak = 1.1f;
  // The bar animated a life change.
  static inline engine::Event<HealthBar*, const View&> OnLifeAnimated;

  // A bar object with its parts under `parent` (the hero's bar when its template brings none).
  static HealthBar* Create(engine::Transform& parent);

  const View& State() const { return _view; }
  // The life number jumps, the current fill at once, the trailing fill follows over 0.7 s.
  void AnimateLife(float current, float max, const std::string& lifeText);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Apply(double now);
  View _view;
  bool _animating = false;
};
