/*
 * Shows the pause between waves in two alternating views, driven by two match HUD events. One
 * event carries the remaining seconds and only rewrites the text; the other switches views. True
 * opens the countdown, while false closes it and starts a coroutine that names the coming wave and
 * hides itself again.
 */
#include "match_ui/UINextWaveInfoPanel.h"

#include "common/Utilities.h"
#include "match/MatchHudEvents.h"

UINextWaveInfoPanel* UINextWaveInfoPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("UINextWaveInfoPanel", &parent);
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  auto* remaining = engine::GameObject::Create("RemTimeText", &content->GetTransform())->AddComponent<engine::Text>();
  // The announcement hangs under the root, not under the content, so hiding the countdown does not
  // hide it too.
  auto* wave = engine::GameObject::Create("NextWaveText", &root->GetTransform())->AddComponent<engine::Text>();
  content->SetActive(false);
  wave->GetGameObject().SetActive(false);
  auto* panel = root->AddComponent<UINextWaveInfoPanel>();
  // The references arrive after the component was added, so code that runs during the adding
  // cannot count on them.
  panel->Wire(content, remaining, wave);
  return panel;
}

void UINextWaveInfoPanel::Wire(engine::GameObject* panelContent, engine::Text* remTimeText,
                               engine::Text* nextWaveText) {
  _panelContent = panelContent;
  _remTimeText = remTimeText;
  _nextWaveText = nextWaveText;
}

void UINextWaveInfoPanel::Awake() { ClaimInstance(this); }

void UINextWaveInfoPanel::OnEnable() {
  _subscriptions += MatchHudEvents::OnDisplayNextWavePanel.Subscribe(this, [this](bool d) { DisplayPanel(d); });
  _subscriptions += MatchHudEvents::OnNextWaveRemainingText.Subscribe(this, [this](int s) { UpdateRemainingText(s); });
}

void UINextWaveInfoPanel::Start() {
  if (_panelContent) _panelContent->SetActive(false);
  if (_nextWaveText) _nextWaveText->GetGameObject().SetActive(false);
}

void UINextWaveInfoPanel::UpdateRemainingText(int remainingTime) {
  if (_remTimeText) _remTimeText->SetText(Utilities::GetRemainingTimeInString(remainingTime, false));
}

void UINextWaveInfoPanel::DisplayPanel(bool isDisplay) {
  if (isDisplay) {
    if (_panelContent) _panelContent->SetActive(true);
    return;
  }
  // An older announcement must be stopped, or its delayed hide would cut the new one short:
  // started 1.5 s earlier, it would hide the text after 0.5 s.
  StopCoroutine(_announcement);
  _announcement = StartCoroutine(Announce());
}

engine::Routine UINextWaveInfoPanel::Announce() {
  if (_panelContent) _panelContent->SetActive(false);
  const int wave = MatchHudEvents::CurrentWaveReader ? MatchHudEvents::CurrentWaveReader() : 0;
  if (_nextWaveText) {
    // The reader's value is one behind the number shown: 0 reads as "Wave" and 1 below it. Without
    // a reader the value is also 0.
    _nextWaveText->SetText("Wave\n" + std::to_string(wave + 1));
    _nextWaveText->GetGameObject().SetActive(true);
  }
  co_await engine::WaitForSeconds(2.0f);
  if (_nextWaveText) _nextWaveText->GetGameObject().SetActive(false);
}
