/*
 * Flashes a full-screen image on each owner-hit event. A flash fades the image in, waits for that,
 * then fades it out; a new hit first resets the running flash, so flashes restart instead of
 * overlapping.
 */
#include "match_ui/UIDamagePanel.h"

#include "heroes/PlayerLifeController.h"
#include "platform/engine/Tweening.h"

void UIDamagePanel::Wire(engine::Image* damageEffectImage) {
  _damageEffectImage = damageEffectImage;
  if (damageEffectImage) _color = damageEffectImage->GetColor();
}

void UIDamagePanel::OnEnable() {
  // The owner's undodged hit shakes the camera and flashes the screen.
  _subscriptions += PlayerLifeController::OnOwnerHit.Subscribe(this, [this](Player*) { DamageEffectStart(); });
}

void UIDamagePanel::OnDisable() { _subscriptions.Clear(); }

void UIDamagePanel::ResetDamageEffect() {
  StopCoroutine(_routine);
  if (engine::Image* image = _damageEffectImage.Get()) {
    // Stopping the routine does not cover the fade-out, which nobody awaits, so the image's tweens
    // are killed before the wired colour is put back.
    engine::tween::Kill(image);
    image->SetColor(_color);
  }
}

void UIDamagePanel::DamageEffectStart() {
  ResetDamageEffect();
  ++_flashCount;
  _routine = StartCoroutine(Flash());
}

engine::Routine UIDamagePanel::Flash() {
  engine::Image* image = _damageEffectImage.Get();
  if (!image) co_return;
  // The fade-in takes half of _animSpeed: 0.3 gives 0.15 seconds.
  engine::Tween in = engine::tween::Fade(*image, 1.0f, _animSpeed * 0.5f);
  co_await in.WaitForCompletion();
  engine::tween::Fade(*image, 0.0f, 0.15f);
}
