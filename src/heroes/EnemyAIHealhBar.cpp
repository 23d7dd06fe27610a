/*
 * Drives an enemy's life bar from one view on game time. Life changes rewrite the view and Apply
 * copies it to the rects, text, scale and visibility; while a change animates, LateUpdate applies
 * it again each frame until the model reports the end. LateUpdate also keeps the bar turned to the
 * camera. Damage numbers take a separate path into the pool, tied to the enemy's network object.
 * Enabling resets the view and the numbers, so a reused enemy starts clean.
 */
#include "heroes/EnemyAIHealhBar.h"

#include <string>

#include "heroes/FightFeedback.h"
#include "platform/engine/Time.h"

// With a full width of 100, a life of 30 out of 120 gives 25.
float EnemyAIHealhBar::FillWidth(float fillMaxValue, float current, float max) {
  return fillMaxValue * LifeBarModel::FillShare(current, max);
}

// The component sits on the holder and Apply hides the "Bar" child below it. Hiding the bar
// therefore leaves the component enabled, so its view and damage numbers survive until it is shown
// again.
EnemyAIHealhBar* EnemyAIHealhBar::Create(engine::Transform& parent, float width) {
  engine::GameObject* holder = engine::GameObject::Create("HealthBar", &parent);
  holder->GetTransform().SetLocalPosition({0, 1.6f, 0});
  engine::GameObject* root = engine::GameObject::Create("Bar", &holder->GetTransform());
  auto part = [root](const char* name) { return engine::GameObject::Create(name, &root->GetTransform()); };
  auto* decrease = part("LifeDecrease")->AddComponent<engine::RectTransform>();
  auto* current = part("CurrentLife")->AddComponent<engine::RectTransform>();
  auto* text = part("LifeText")->AddComponent<engine::Text>();
  engine::GameObject* infected = part("Enfected");
  infected->SetActive(false);
  decrease->SetSizeDelta({width, decrease->GetSizeDelta().y});
  current->SetSizeDelta({width, current->GetSizeDelta().y});
  // Wired before the bar is enabled, so its first enable reads the full width.
  holder->SetActive(false);
  auto* bar = holder->AddComponent<EnemyAIHealhBar>();
  bar->HealthBarRoot = &root->GetTransform();
  bar->LifeDecreaseSlider = decrease;
  bar->CurrentLifeBar = current;
  bar->HealthText = text;
  bar->EnfectedObject = infected;
  holder->SetActive(true);
  return bar;
}

net::NetworkObject* EnemyAIHealhBar::Owner() const { return GetComponentInParent<net::NetworkObject>(); }

void EnemyAIHealhBar::OnEnable() {
  _mainCam = engine::Camera::Main();
  _faced = false;
  // The full width is the bar's authored width, taken once: a reused bar may have been left short.
  if (_fillMaxValue < 0 && CurrentLifeBar) _fillMaxValue = CurrentLifeBar->GetSizeDelta().x;
  _view = View{};
  // Takes over the text already on the label, since Apply would otherwise overwrite it with the
  // fresh view's own text.
  _view.LifeText = HealthText ? HealthText->GetText() : std::string();
  _numbers.Clear();
  _animating = false;
  Apply(engine::Time::GameTime());
}

void EnemyAIHealhBar::OnDisable() {
  _numbers.Clear();
  _animating = false;
}

void EnemyAIHealhBar::LateUpdate() {
  if (!FightFeedback::Enabled) return;
  // Faces the camera: its local rotation undoes its parent's. Worked out again only when the
  // camera, the parent's rotation or the bar's own turn changed since, so an enemy that walks
  // without turning costs a comparison.
  if (engine::Transform* root = HealthBarRoot.Get(); root && _mainCam) {
    const engine::Quaternion facing = _mainCam->GetTransform().GetRotation();
    const engine::Transform* parent = root->GetParent();
    const engine::Quaternion parentRotation = parent ? parent->GetRotation() : engine::Quaternion::Identity();
    if (!_faced || !engine::Transform::Same(facing, _facedCamera) ||
        !engine::Transform::Same(parentRotation, _facedParent) ||
        !engine::Transform::Same(root->GetLocalRotation(), _facedLocal)) {
      // World rotation is the parent's times the local one, so the inverse cancels the parent:
      // under a parent turned 90 degrees about the vertical, a camera at 30 gives a local turn of
      // -60.
      root->SetLocalRotation(parent ? (parentRotation.Inverse() * facing).Normalized() : facing);
      _faced = true;
      _facedCamera = facing;
      _facedParent = parentRotation;
      // Read back from the transform, so the next comparison is with the value it really holds.
      _facedLocal = root->GetLocalRotation();
    }
  }
  if (!_animating) return;
  const double now = engine::Time::GameTime();
  Apply(now);
  // One last apply settles the bar at its end state.
  _animating = LifeBarModel::IsAnimating(_view, now);
}

void EnemyAIHealhBar::Apply(double now) {
  const float full = FillMaxValue();
  auto width = [](engine::RectTransform* rect, float w) {
    if (rect) rect->SetSizeDelta({w, rect->GetSizeDelta().y});
  };
  width(CurrentLifeBar.Get(), full * _view.Fill);
  width(LifeDecreaseSlider.Get(), full * LifeBarModel::TrailShare(_view, now));
  if (HealthBarRoot)
    HealthBarRoot->SetLocalScale(engine::Vector3::One() * LifeBarModel::PulseScale(_view, PulsePeak, now));
  // Written only on a difference, as Apply runs every frame of an animation.
  if (HealthText && HealthText->GetText() != _view.LifeText) HealthText->SetText(_view.LifeText);
  if (HealthBarRoot && HealthBarRoot->GetGameObject().ActiveSelf() != _view.Shown)
    HealthBarRoot->GetGameObject().SetActive(_view.Shown);
}

// The new width replaces the one taken at the first enable and, unless negative, is kept through
// later enables. The life text is carried over the reset, and a running animation stops at once.
void EnemyAIHealhBar::ResetSliderSizeDelta(float width) {
  _fillMaxValue = width;
  _view = LifeBarModel::Reset(_view, _view.LifeText);
  _animating = false;
  Apply(engine::Time::GameTime());
}

// Changes the number alone; the fill stays as the view has it, which is full after an enable.
void EnemyAIHealhBar::InitHealthBar(int maxLife) {
  _view.LifeText = std::to_string(maxLife);
  if (HealthText) HealthText->GetTransform().SetLocalEulerAngles(engine::Vector3::Zero());
  Apply(engine::Time::GameTime());
}

void EnemyAIHealhBar::BeginAnimatingLife(int currentLife, int maxLife, int) {
  if (!FightFeedback::Enabled) return;
  const double now = engine::Time::GameTime();
  _view = LifeBarModel::Animate(_view, static_cast<float>(currentLife), static_cast<float>(maxLife),
                                std::to_string(currentLife), now);
  _animating = true;
  Apply(now);
  // Raised after Apply, so listeners find the rects already matching the view.
  OnLifeAnimated.Raise(this, _view);
}

// Moves the trailing bar alone, leaving fill and text as they are. The target is a width, not a
// life: 25 on a bar 100 wide ends the trail at a share of 0.25.
void EnemyAIHealhBar::AnimateLife(float targetWidth) {
  if (!FightFeedback::Enabled) return;
  const double now = engine::Time::GameTime();
  const float full = FillMaxValue();
  // Must be worked out before the end and start time below are replaced: the new trail then sets
  // off from where the old one stands now, without a jump.
  _view.TrailFrom = LifeBarModel::TrailShare(_view, now);
  _view.TrailTo = full > 0 ? LifeBarModel::FillShare(targetWidth, full) : 0.0f;
  _view.AnimationStart = now;
  ++_view.Animations;
  _animating = true;
  Apply(now);
}

void EnemyAIHealhBar::SetShown(bool shown) {
  _view.Shown = shown;
  Apply(engine::Time::GameTime());
}

void EnemyAIHealhBar::ShowDamageNumber(int damage) {
  if (!FightFeedback::Enabled) return;
  FloatingTexts::View number;
  number.EnemyNumber = true;
  number.Type = Enums::PlayerTextType::Damage;
  number.Text = std::to_string(damage);
  number.Color = engine::Color::White();
  number.Offset = {0, 1.15f, 0};
  number.ShownAt = engine::Time::GameTime();
  number.AnimTime = DamageNumberAnimTime;
  // The life is shorter than the fade, so a number is dropped after 0.8 seconds while its alpha is
  // still about 0.2.
  number.LifeTime = DamageNumberLifeTime;
  // With the owner as target, the number ends early when the enemy despawns.
  OnDamageNumber.Raise(this, _numbers.Show(std::move(number), Owner()));
}
