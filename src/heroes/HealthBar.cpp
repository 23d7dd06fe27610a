/*
 * Shows life as text, a fill and a trailing bar that catches up. AnimateLife builds the new view
 * and applies it at once, then LateUpdate repeats Apply until the model says the animation is
 * over. Awake measures the full width that every later width is a share of, so the slider must be
 * wired and sized before the bar wakes.
 */
#include "heroes/HealthBar.h"

#include "heroes/FightFeedback.h"
#include "platform/engine/Time.h"

void HealthBar::Awake() {
  if (engine::RectTransform* fill = CurrentLifeSlider.Get()) FillMaxValue = fill->Width();
}

HealthBar* HealthBar::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("HealthBar", &parent);
  root->GetTransform().SetLocalPosition({0, 2.2f, 0});
  auto part = [root](const char* name) { return engine::GameObject::Create(name, &root->GetTransform()); };
  engine::GameObject* decrease = part("LifeDecrease");
  engine::GameObject* current = part("CurrentLife");
  engine::GameObject* life = part("LifeText");
  engine::GameObject* crown = part("Crown");
  engine::GameObject* name = part("PlayerName");
  engine::GameObject* level = part("LevelText");
  crown->SetActive(false);
  auto* decreaseRect = decrease->AddComponent<engine::RectTransform>();
  auto* currentRect = current->AddComponent<engine::RectTransform>();
  decreaseRect->SetWidth(100);
  currentRect->SetWidth(100);
  // Set before the bar wakes, so Awake reads the full width.
  root->SetActive(false);
  auto* bar = root->AddComponent<HealthBar>();
  bar->HealthBarTransform = &root->GetTransform();
  bar->LifeDecreaseSlider = decreaseRect;
  bar->CurrentLifeSlider = currentRect;
  bar->CurrentLifeImage = current->AddComponent<engine::Image>();
  bar->HealthText = life->AddComponent<engine::Text>();
  bar->CrownImage = crown;
  bar->PlayerName = name->AddComponent<engine::Text>();
  bar->LevelText = level->AddComponent<engine::Text>();
  root->SetActive(true);
  return bar;
}

void HealthBar::AnimateLife(float current, float max, const std::string& lifeText) {
  const double now = engine::Time::GameTime();
  if (!FightFeedback::Enabled) {
    // Without the animation the bar still shows the life as it is.
    _view.LifeText = lifeText;
    // Fill and both trail ends get the same share, so no trail is left to animate; 50 of 200 sets
    // all three to 0.25.
    _view.Fill = _view.TrailFrom = _view.TrailTo = LifeBarModel::FillShare(current, max);
    Apply(now);
    return;
  }
  _view = LifeBarModel::Animate(_view, current, max, lifeText, now);
  _animating = true;
  Apply(now);
  OnLifeAnimated.Raise(this, _view);
}

void HealthBar::LateUpdate() {
  if (!_animating) return;
  const double now = engine::Time::GameTime();
  Apply(now);
  // Checked after Apply, so the frame that ends the animation has already written its final widths
  // and scale.
  _animating = LifeBarModel::IsAnimating(_view, now);
}

void HealthBar::Apply(double now) {
  if (HealthText && HealthText->GetText() != _view.LifeText) HealthText->SetText(_view.LifeText);
  // A full width of 100 and a fill of 0.25 give 25.
  if (CurrentLifeSlider) CurrentLifeSlider->SetWidth(FillMaxValue * _view.Fill);
  if (LifeDecreaseSlider) LifeDecreaseSlider->SetWidth(FillMaxValue * LifeBarModel::TrailShare(_view, now));
  // The pulse scales the bar's own transform, so texts and crown swell with it.
  GetTransform().SetLocalScale(engine::Vector3::One() * LifeBarModel::PulseScale(_view, PulsePeak, now));
}
