#include "match_ui/UIRevivePanel.h"

#include "common/Utilities.h"
#include "match/GameManager.h"

void UIRevivePanel::Wire(engine::GameObject* panelContent, engine::Text* remainingTimeText) {
  _panelContent = panelContent;
  _remainingTimeText = remainingTimeText;
}

void UIRevivePanel::OnEnable() {
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
}

void UIRevivePanel::OnDisable() { _subscriptions.Clear(); }

void UIRevivePanel::GameEnded() {
  _isGameEnded = true;
  if (_panelContent) _panelContent->SetActive(false);
}

void UIRevivePanel::SetPanelActive(bool isActive, int initialRemainingTime) {
  if (isActive && _isGameEnded) return;
  if (initialRemainingTime != -1) UpdateRemainignTimeText(initialRemainingTime);
  if (_panelContent) _panelContent->SetActive(isActive);
}

void UIRevivePanel::UpdateRemainignTimeText(int remaininTime) {
  if (_remainingTimeText) _remainingTimeText->SetText(Utilities::GetRemainingTimeInString(remaininTime, false));
}
