#include "match_ui/UIWarningPanel.h"

#include "match/GameManager.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UITimeWarning.h"

void UIWarningPanel::Awake() {
  if (!ClaimInstance(this)) return;
  _subscriptions += GameManager::OnGameEndWarning.Subscribe(
      this,
      [this](GameEndType type, const std::string& info, bool force) { DisplayGameEndWarning(type, info, force); });
}

void UIWarningPanel::Wire(UITimeWarning* timeWarning, UILevelEndWarning* gameEndWarning) {
  _timeWarningPanel = timeWarning;
  _gameEndWarningPanel = gameEndWarning;
}

void UIWarningPanel::DisplayTimeWarning(int remainingTime) {
  if (_timeWarningPanel) _timeWarningPanel->DisplayTimeWarning(remainingTime);
}

void UIWarningPanel::DisplayGameEndWarning(GameEndType gameEndType, const std::string& info, bool isForceOpen) {
  if (isDeadPanelDisplayed && !isForceOpen) return;
  if (_gameEndWarningPanel) _gameEndWarningPanel->DisplayLevelEndWarning(gameEndType, info);
}
