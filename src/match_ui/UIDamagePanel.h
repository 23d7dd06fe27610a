#pragma once
// The full-screen flash when this device's hero takes a hit it did not dodge.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

class UIDamagePanel : public engine::Component, public engine::Singleton<UIDamagePanel> {
 public:
  static UIDamagePanel* Instance() { return engine::Singleton<UIDamagePanel>::Instance(); }

  void Wire(engine::Image* damageEffectImage);
  void DamageEffectStart();
  void ResetDamageEffect();
  const engine::Image* DamageEffectImage() const { return _damageEffectImage.Get(); }
  // Flashes started in this match (a restart counts again).
  int FlashCount() const { return _flashCount; }

  float _animSpeed = 0.3f;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Routine Flash();

  engine::Ref<engine::Image> _damageEffectImage;
  engine::Color _color{1, 0, 0, 0};
  engine::RoutineHandle _routine;
  int _flashCount = 0;
  engine::Subscriptions _subscriptions;
};
