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
  if (!_currentLifeSlider) return;
  _fillMaxValue = _currentLifeSlider->GetSizeDelta().x;
  ResetSliderSizeDelta(_fillMaxValue);
}

void EnemyAIHealhBar::LateUpdate() {
  if (_healthBar && _mainCam) _healthBar->SetRotation(_mainCam->GetTransform().GetRotation());
}

void EnemyAIHealhBar::ResetSliderSizeDelta(float width) {
  for (engine::RectTransform* bar : {_currentLifeSlider.Get(), _lifeDecreaseSlider.Get()})
    if (bar) bar->SetSizeDelta({width, bar->GetSizeDelta().y});
}

void EnemyAIHealhBar::InitHealthBar(int maxLife) {
  if (!_healthText) return;
  _healthText->SetText(std::to_string(maxLife));
  _healthText->GetTransform().SetLocalEulerAngles(engine::Vector3::Zero());
}

void EnemyAIHealhBar::BeginAnimatingLife(int currentLife, int maxLife, int) {
  if (_healthText) _healthText->SetText(std::to_string(currentLife));
  const float fill = FillWidth(_fillMaxValue, static_cast<float>(currentLife), static_cast<float>(maxLife));
  if (_currentLifeSlider) _currentLifeSlider->SetSizeDelta({fill, _currentLifeSlider->GetSizeDelta().y});
  AnimateLife(fill);
}

void EnemyAIHealhBar::AnimateLife(float targetWidth) {
  _healthBarSequence.Kill();
  if (!_healthBar) return;
  engine::Transform& root = *_healthBar;
  root.SetLocalScale(engine::Vector3::One());
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(root, 1.15f, 0.05f).SetEase(engine::Ease::OutSine));
  seq.Append(engine::tween::Scale(root, 1.0f, 0.03f).SetEase(engine::Ease::InSine));
  if (_lifeDecreaseSlider) seq.Join(engine::tween::SizeDeltaX(*_lifeDecreaseSlider, targetWidth, 0.7f));
  seq.SetEase(engine::Ease::InCubic);
  seq.SetLink(this);
  _healthBarSequence = seq;
}
