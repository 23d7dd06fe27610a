/*
 * Passes game events on to the warning panels wired to it. The end-of-match, death and revival
 * events arrive through subscriptions made in Awake and share one flag: a death sets it, a revival
 * clears it, and while it is set an unforced banner is dropped. The seconds-left warning ignores
 * the flag.
 */
#include "match_ui/UIWarningPanel.h"

#include "common/SingleEnemyData.h"
#include "heroes/PlayerLifeController.h"
#include "match/GameManager.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UIPlayerDeadWarning.h"
#include "match_ui/UITimeWarning.h"

void UIWarningPanel::Awake() {
  // An instance that fails to claim the singleton stops here without subscribing, so it does not
  // answer the events a second time.
  if (!ClaimInstance(this)) return;
  _subscriptions += GameManager::OnGameEndWarning.Subscribe(
      this,
      [this](GameEndType type, const std::string& info, bool force) { DisplayGameEndWarning(type, info, force); });
  _subscriptions += PlayerLifeController::OnLocalHeroDied.Subscribe(
      this, [this](Player* hero, const SingleEnemyData* enemy) { DisplayDeadWarning(hero, enemy); });
  // A revived hero's death warning is over: the end-of-match banner may show again.
  _subscriptions +=
      PlayerLifeController::OnLocalHeroRevived.Subscribe(this, [this](Player*) { isDeadPanelDisplayed = false; });
}

// Wiring may follow Awake: the handlers read these fields only when an event fires, and skip a
// panel that is still null.
void UIWarningPanel::Wire(UITimeWarning* timeWarning, UILevelEndWarning* gameEndWarning) {
  _timeWarningPanel = timeWarning;
  _gameEndWarningPanel = gameEndWarning;
}

void UIWarningPanel::DisplayTimeWarning(int remainingTime) {
  if (_timeWarningPanel) _timeWarningPanel->DisplayTimeWarning(remainingTime);
}

void UIWarningPanel::DisplayGameEndWarning(GameEndType gameEndType, const std::string& info, bool isForceOpen) {
  // The banner is dropped, not queued, so after a revival it shows only when the event is raised
  // again.
  if (isDeadPanelDisplayed && !isForceOpen) return;
  if (_gameEndWarningPanel) _gameEndWarningPanel->DisplayLevelEndWarning(gameEndType, info);
}

void UIWarningPanel::DisplayDeadWarning(Player* deadPlayer, const SingleEnemyData* enemyData) {
  // Set before the panel check, so a death holds the banner back even if no death panel is wired.
  isDeadPanelDisplayed = true;
  if (_playerDeadWarningPanel)
    _playerDeadWarningPanel->DisplayDeadWarning(deadPlayer, enemyData ? enemyData->EnemyImage : std::string());
}

void UIWarningPanel::WireDeadWarning(UIPlayerDeadWarning* deadWarning) { _playerDeadWarningPanel = deadWarning; }
