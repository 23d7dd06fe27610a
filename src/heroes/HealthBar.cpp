#include "heroes/HealthBar.h"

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
