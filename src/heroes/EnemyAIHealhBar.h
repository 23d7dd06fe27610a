#pragma once
// The health bar over an enemy, boss or enemy missile with life: it faces the camera, shows life as a
// whole number and animates a trailing bar when life drops. Its whole state is one View (a life-bar
// model on game time, LifeBarModel); Apply alone writes it to the rects and the text. The enemy's
// floating damage numbers are pooled here too: they show over the bar and go with the enemy. It holds
// no networked state, so it is a plain component: its enemy's digest does not depend on it.
#include "heroes/FloatingTexts.h"
#include "heroes/LifeBarModel.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkObject.h"

class EnemyAIHealhBar : public engine::Component {
 public:
  using View = LifeBarView;
  // The bar animated a life change (every peer).
  static inline engine::Event<EnemyAIHealhBar*, const View&> OnLifeAnimated;
  // A damage number was shown over the bar (every peer).
  static inline engine::Event<EnemyAIHealhBar*, const FloatingTexts::View&> OnDamageNumber;
  // The number's animation and life (its template's timed despawn).
  static constexpr float DamageNumberAnimTime = 1;
  static constexpr float DamageNumberLifeTime = 0.8f;
  static constexpr float PulsePeak = 1.15f;

  engine::Ref<engine::Transform> HealthBarRoot;
  engine::Ref<engine::RectTransform> LifeDecreaseSlider;
  engine::Ref<engine::RectTransform> CurrentLifeBar;
  engine::Ref<engine::Text> HealthText;
  engine::Ref<engine::GameObject> EnfectedObject;

  engine::RectTransform* CurrentLifeSlider() const { return CurrentLifeBar.Get(); }
  float FillMaxValue() const { return _fillMaxValue > 0 ? _fillMaxValue : 0.0f; }
  const View& State() const { return _view; }
  const FloatingTexts& DamageNumbers() const { return _numbers; }

  // The filled width for a life: full width x current / max, within 0 .. full width; 0 without a
  // maximum (a bar of no life is empty, never a division by 0).
  static float FillWidth(float fillMaxValue, float current, float max);

  void InitHealthBar(int maxLife);
  void BeginAnimatingLife(int currentLife, int maxLife, int lastDamage);
  void ResetSliderSizeDelta(float width);
  void AnimateLife(float targetWidth);
  void SetShown(bool shown);
  // The floating number of a hit (pooled, on game time).
  void ShowDamageNumber(int damage);

  // A bar with its parts under `parent` (an enemy's or a worm's template).
  static EnemyAIHealhBar* Create(engine::Transform& parent, float width = 100);

 protected:
  // Each spawn of the pooled enemy enables its bar afresh: full, no numbers; each despawn drops them.
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Apply(double now);
  net::NetworkObject* Owner() const;

  engine::Ref<engine::Camera> _mainCam;
  View _view;
  FloatingTexts _numbers;
  float _fillMaxValue = -1;
  bool _animating = false;
  // What the last turn to the camera was worked out from.
  bool _faced = false;
  engine::Quaternion _facedCamera, _facedParent, _facedLocal;
};
