/*
 * Shows a mini-boss on the match interface, with its countdown, life bar and reward line. Create
 * builds the parts and wires them before activation; the spawn event then hands over the boss, and
 * UpdateExtras turns its life into a bar width. Life and reward name both go through Apply, which
 * compares them with the kept view. The base class runs the general flow of the panel and is
 * called first in Awake and OnEnable.
 */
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
  // Built inactive, so Awake and OnEnable run once the parts are in place.
  root->SetActive(false);
  Parts parts = BuildParts(*root);
  auto* panel = root->AddComponent<UIBossStatusPanel>();
  panel->Wire(parts.Status);
  panel->_bossRemainingHealth = parts.RemainingHealth;
  panel->_winnerPlayerName = parts.WinnerPlayerName;
  // The width the bar is built with, 200, counts as full life. The view starts at the same value,
  // so Apply writes nothing until the width differs.
  if (parts.RemainingHealth) panel->_fillMaxValue = parts.RemainingHealth->GetSizeDelta().x;
  panel->_view.LifeBarWidth = panel->_fillMaxValue;
  root->SetActive(true);
  return panel;
}

UIBossStatusPanel::Parts UIBossStatusPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  parts.Status = statuspanel::BuildParts(root, "Boss");
  engine::GameObject* health =
      engine::GameObject::Create("BossRemainingHealth", &parts.Status.DisplayerPanel->GetTransform());
  parts.RemainingHealth = health->AddComponent<engine::RectTransform>();
  parts.RemainingHealth->SetSizeDelta({200, 20});
  parts.WinnerPlayerName = engine::GameObject::Create("WinnerPlayerName", &parts.Status.RewardPanel->GetTransform())
                               ->AddComponent<engine::Text>();
  return parts;
}

void UIBossStatusPanel::Awake() {
  // An instance that cannot claim the singleton skips the base set-up as well.
  if (!ClaimInstance(this)) return;
  UIMapObjectStatusPanel::Awake();
}

void UIBossStatusPanel::OnEnable() {
  UIMapObjectStatusPanel::OnEnable();
  _subscriptions +=
      MatchHudEvents::OnMiniBossSpawned.Subscribe(this, [this](engine::Transform* t) { MiniBossSpawned(t); });
  _subscriptions += MatchHudEvents::OnMiniBossDead.Subscribe(this, [this] { MiniBossDead(); });
}

// Scales the full width by the share of life left: 50 of 200 life on a 200 wide bar gives 50. Life
// above the maximum stays at full width, negative life gives 0, and a maximum of 0 or less gives 0
// instead of a division by zero.
float UIBossStatusPanel::LifeBarWidth(float fillMaxValue, int currentLife, int maxLife) {
  if (maxLife <= 0) return 0;
  const float width = fillMaxValue * static_cast<float>(currentLife) / static_cast<float>(maxLife);
  return std::isfinite(width) ? std::clamp(width, 0.0f, fillMaxValue) : 0.0f;
}

// The number follows the text directly, so any space between them must come from the translation.
// Without the localization manager the key itself is shown.
std::string UIBossStatusPanel::CountdownLabel(int value) const {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return (texts ? texts->GetKeyTranslation("BOSS_STATUS_INCOMING") : std::string("BOSS_STATUS_INCOMING")) +
         std::to_string(value);
}

void UIBossStatusPanel::SetRewardName() {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  // Passes the current width back in, so only the name can change.
  Apply(_view.LifeBarWidth, texts ? texts->GetKeyTranslation("BOSS_STATUS_YOU") : std::string("BOSS_STATUS_YOU"));
}

void UIBossStatusPanel::MiniBossSpawned(engine::Transform* boss) {
  Appeared(boss);
  // Appeared runs first; if the panel is not active after it, the boss is not taken over.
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
  // Without a life controller the bar keeps its last width.
  if (!life) return;
  Apply(LifeBarWidth(_fillMaxValue, life->EnemyCurrentLife(), life->EnemyMaxLife()), _view.RewardName);
}

void UIBossStatusPanel::Apply(float lifeBarWidth, const std::string& rewardName) {
  // Called every frame while the boss is on the map; only what changed is written.
  if (_bossRemainingHealth && lifeBarWidth != _view.LifeBarWidth) _bossRemainingHealth->SetWidth(lifeBarWidth);
  // The comparison must come before the view is updated below, or no change would ever be seen.
  if (_winnerPlayerName && rewardName != _view.RewardName) _winnerPlayerName->SetText(rewardName);
  _view.LifeBarWidth = lifeBarWidth;
  _view.RewardName = rewardName;
}

// Refreshes the view from the base class's getters when asked. Bar width and reward name are not
// read here, as Apply keeps them current. The result refers to the panel's own view, so copy it to
// compare two moments.
const UIBossStatusPanel::View& UIBossStatusPanel::State() const {
  _view.CountdownShown = IsCountdownShown();
  _view.CountdownText = CountdownText();
  _view.IndicatorShown = IsIndicatorShown();
  _view.WinnerShown = IsWinnerInfoShown();
  _view.WinnerName = WinnerName();
  _view.WinnerRewardText = WinnerRewardInfoText();
  _view.RewardShown = IsRewardShown();
  _view.RewardText = RewardText();
  _view.MultiplyText = MultiplyText();
  return _view;
}
