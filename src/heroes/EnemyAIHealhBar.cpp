#include "heroes/EnemyAIHealhBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Ease.h"
#include "platform/engine/Tweening.h"

float EnemyAIHealhBar::FillWidth(float fillMaxValue, float current, float max) {
  if (!(max > 0)) return 0;
  const float fill = fillMaxValue * current / max;
  return std::isfinite(fill) ? std::clamp(fill, 0.0f, fillMaxValue) : 0.0f;
}

void EnemyAIHealhBar::Spawned() {
  _mainCam = engine::Camera::Main();
  if (!CurrentLifeBar) return;
  _fillMaxValue = CurrentLifeBar->GetSizeDelta().x;
  ResetSliderSizeDelta(_fillMaxValue);
}

void EnemyAIHealhBar::LateUpdate() {
  if (HealthBarRoot && _mainCam) HealthBarRoot->SetRotation(_mainCam->GetTransform().GetRotation());
}

void EnemyAIHealhBar::ResetSliderSizeDelta(float width) {
  for (engine::RectTransform* bar : {CurrentLifeBar.Get(), LifeDecreaseSlider.Get()})
    if (bar) bar->SetSizeDelta({width, bar->GetSizeDelta().y});
}

void EnemyAIHealhBar::InitHealthBar(int maxLife) {
  if (!HealthText) return;
  HealthText->SetText(std::to_string(maxLife));
  HealthText->GetTransform().SetLocalEulerAngles(engine::Vector3::Zero());
}

void EnemyAIHealhBar::BeginAnimatingLife(int currentLife, int maxLife, int) {
  if (HealthText) HealthText->SetText(std::to_string(currentLife));
  const float fill = FillWidth(_fillMaxValue, static_cast<float>(currentLife), static_cast<float>(maxLife));
  if (CurrentLifeBar) CurrentLifeBar->SetSizeDelta({fill, CurrentLifeBar->GetSizeDelta().y});
  AnimateLife(fill);
}

void EnemyAIHealhBar::AnimateLife(float targetWidth) {
  _healthBarSequence.Kill();
  if (!HealthBarRoot) return;
  engine::Transform& root = *HealthBarRoot;
  root.SetLocalScale(engine::Vector3::One());
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(root, 1.15f, 0.05f).SetEase(engine::Ease::OutSine));
  seq.Append(engine::tween::Scale(root, 1.0f, 0.03f).SetEase(engine::Ease::InSine));
  if (LifeDecreaseSlider) seq.Join(engine::tween::SizeDeltaX(*LifeDecreaseSlider, targetWidth, 0.7f));
  seq.SetEase(engine::Ease::InCubic);
  seq.SetLink(this);
  _healthBarSequence = seq;
}
