/*
 * Shows a revive countdown driven by the hero's events. The begin event opens the panel with the
 * full time, positive countdown ticks rewrite the text, and a tick of zero or less closes it. The
 * match end closes it too and blocks any later opening.
 */
#include "match_ui/UIRevivePanel.h"

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "match/GameManager.h"

void UIRevivePanel::Wire(engine::GameObject* panelContent, engine::Text* remainingTimeText) {
  _panelContent = panelContent;
  _remainingTimeText = remainingTimeText;
}

void UIRevivePanel::OnEnable() {
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  // Shown on the device of the hero's owner only.
  _subscriptions += Player::OnReviveBegun.Subscribe(this, [this](Player* hero) {
    if (hero && hero->IsLocalPlayer()) SetPanelActive(true, GromvarConstants::AppConstants::PlayerReviveSeconds);
  });
  _subscriptions += Player::OnReviveCountdown.Subscribe(this, [this](Player* hero, int seconds) {
    if (!hero || !hero->IsLocalPlayer()) return;
    if (seconds > 0)
      UpdateRemainignTimeText(seconds);
    else
      SetPanelActive(false, -1);
  });
}

void UIRevivePanel::OnDisable() { _subscriptions.Clear(); }

void UIRevivePanel::GameEnded() {
  _isGameEnded = true;
  if (_panelContent) _panelContent->SetActive(false);
}

void UIRevivePanel::SetPanelActive(bool isActive, int initialRemainingTime) {
  // Only showing is refused after the match end; hiding still goes through. The return also comes
  // before the text is written.
  if (isActive && _isGameEnded) return;
  if (initialRemainingTime != -1) UpdateRemainignTimeText(initialRemainingTime);
  if (_panelContent) _panelContent->SetActive(isActive);
}

void UIRevivePanel::UpdateRemainignTimeText(int remaininTime) {
  if (_remainingTimeText) _remainingTimeText->SetText(Utilities::GetRemainingTimeInString(remaininTime, false));
}
