#include "match_ui/UIBossStatusPanel.h"

#include <algorithm>
#include <cmath>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "common/Utilities.h"
#include "match/MatchHudEvents.h"
#include "match_ui/UIStatusPanelParts.h"
#include "platform/engine/GameObject.h"
#include "services/TextLocalizationManager.h"

UIBossStatusPanel* UIBossStatusPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("UIBossStatusPanel", &parent);
  UIMapObjectStatusPanel::Parts parts = statuspanel::BuildParts(*root, "Boss");
  engine::GameObject* health = engine::GameObject::Create("BossRemainingHealth", &parts.DisplayerPanel->GetTransform());
  auto* bar = health->AddComponent<engine::RectTransform>();
  bar->SetSizeDelta({200, 20});
  engine::GameObject* you = engine::GameObject::Create("WinnerPlayerName", &parts.RewardPanel->GetTransform());
  auto* panel = root->AddComponent<UIBossStatusPanel>();
  panel->Wire(parts);
  panel->WireBoss(bar, you->AddComponent<engine::Text>());
  return panel;
}

void UIBossStatusPanel::WireBoss(engine::RectTransform* remainingHealth, engine::Text* winnerPlayerName) {
  _bossRemainingHealth = remainingHealth;
  _winnerPlayerName = winnerPlayerName;
  if (remainingHealth) _fillMaxValue = remainingHealth->GetSizeDelta().x;
}

void UIBossStatusPanel::Awake() {
  if (!ClaimInstance(this)) return;
  UIMapObjectStatusPanel::Awake();
}

void UIBossStatusPanel::OnEnable() {
  UIMapObjectStatusPanel::OnEnable();
  _subscriptions +=
      MatchHudEvents::OnMiniBossSpawned.Subscribe(this, [this](engine::Transform* t) { MiniBossSpawned(t); });
  _subscriptions += MatchHudEvents::OnMiniBossDead.Subscribe(this, [this] { MiniBossDead(); });
}

float UIBossStatusPanel::LifeBarWidth(float fillMaxValue, int currentLife, int maxLife) {
  if (maxLife <= 0) return 0;
  const float width = fillMaxValue * static_cast<float>(currentLife) / static_cast<float>(maxLife);
  return std::isfinite(width) ? std::clamp(width, 0.0f, fillMaxValue) : 0.0f;
}

std::string UIBossStatusPanel::CountdownLabel(int value) const {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return (texts ? texts->GetKeyTranslation("BOSS_STATUS_INCOMING") : std::string("BOSS_STATUS_INCOMING")) +
         std::to_string(value);
}

void UIBossStatusPanel::SetRewardName() {
  if (!_winnerPlayerName) return;
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  _winnerPlayerName->SetText(texts ? texts->GetKeyTranslation("BOSS_STATUS_YOU") : std::string("BOSS_STATUS_YOU"));
}

void UIBossStatusPanel::MiniBossSpawned(engine::Transform* boss) {
  Appeared(boss);
  if (!_isActive) return;
  _currentBossInMap = boss ? boss->GetGameObject().GetComponent<EnemyAI>() : nullptr;
}

bool UIBossStatusPanel::IsHeldObjectValid() const {
  EnemyAI* boss = _currentBossInMap.Get();
  return boss && boss->IsSpawned() && boss->Object() && boss->Object()->IsValid();
}

void UIBossStatusPanel::UpdateExtras() {
  EnemyAI* boss = _currentBossInMap.Get();
  EnemyAILifeController* life = boss ? boss->LifeController.Get() : nullptr;
  if (!life || !_bossRemainingHealth) return;
  _bossRemainingHealth->SetWidth(LifeBarWidth(_fillMaxValue, life->EnemyCurrentLife(), life->EnemyMaxLife()));
}
