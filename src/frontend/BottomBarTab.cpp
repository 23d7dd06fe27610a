/*
 * Locks or opens one bottom-bar tab by the player's trophies. InitButton compares the bank's
 * trophies with the tab's threshold, stores the answer and sets the button's look to match; a
 * press then trusts that stored answer and passes the selection to the bar. Trophies won later
 * count only once InitButton runs again.
 */
#include "frontend/BottomBarTab.h"

#include <algorithm>
#include <string>

#include "frontend/BottomBarControl.h"
#include "frontend/GromButton.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

void BottomBarTab::Wire(Enums::MenuState state, int index, GromButton* button, engine::Image* image, int unlockTrophies,
                        engine::Text* unlockText, engine::GameObject* lockedElements) {
  _menuState = state;
  _menuIndex = index;
  // Without a given button, the one on this tab's own object is used.
  _tabButton = button ? button : GetGameObject().GetComponent<GromButton>();
  _tabImage = image;
  _unlockTrophyAmount = unlockTrophies;
  _unlockTrophyText = unlockText;
  _lockedElements = lockedElements;
  if (_tabButton) _pressed = _tabButton->OnClick.Subscribe(this, [this] { TabButtonPressed(); });
}

int BottomBarTab::GetMinTrophyEventTab() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return NoEventModesThreshold;
  // The ids and their modes both come from the game-mode record itself (not its survive variant).
  const RemoteGameModeData& modes = remote->RemoteGameModeData;
  int lowest = NoEventModesThreshold;
  bool found = false;
  for (int id : modes.EventsTabModeIds) {
    const RemoteGameModeInfo* mode = modes.FindMode(static_cast<Enums::GameMode>(id));
    if (!mode) {
      engine::Debug::LogWarning("Events tab: mode {0} is not in the game-mode record; skipped", id);
      continue;
    }
    // The first mode found replaces the fallback even when its need is higher; later ones can only
    // lower it. Needs of 300, 150 and 200 give 150.
    lowest = found ? std::min(lowest, mode->MinTrophy) : mode->MinTrophy;
    found = true;
  }
  return lowest;
}

bool BottomBarTab::IsActive() {
  // The Events tab overwrites its wired threshold on each check, so the locked text shows the
  // figure just compared.
  if (_menuState == Enums::MenuState::Events) _unlockTrophyAmount = GetMinTrophyEventTab();
  CloudSaveController* hub = CloudSaveController::Instance();
  // With no bank loaded the player counts as having 0 trophies, so a tab stays locked unless its
  // threshold is 0 or less.
  const float trophies =
      hub && hub->BankDataController ? hub->BankDataController->GetBankData(Enums::RewardType::Trophy) : 0.0f;
  return trophies >= static_cast<float>(_unlockTrophyAmount);
}

void BottomBarTab::InitButton() {
  _isActive = IsActive();
  if (_isActive)
    EnableButton();
  else
    DisableButton();
}

void BottomBarTab::EnableButton() {
  if (_tabButton) _tabButton->ButtonEnable();
  if (_tabImage) _tabImage->SetColor(engine::Color::White());
  if (_lockedElements) _lockedElements->SetActive(false);
}

void BottomBarTab::DisableButton() {
  if (_tabButton) _tabButton->ButtonDisable();
  if (_tabImage) _tabImage->SetColor(engine::Color::White());
  if (_lockedElements) _lockedElements->SetActive(true);
  if (_unlockTrophyText) _unlockTrophyText->SetText(std::to_string(_unlockTrophyAmount));
}

void BottomBarTab::TabButtonPressed() {
  if (!_isActive) {
    engine::Debug::Log("Deactive Tab Pressed");
    return;
  }
  BottomBarControl* bar = BottomBarControl::Instance();
  if (!bar || !bar->IsReady() || bar->ActiveIndex() == _menuIndex) return;
  // Marked busy before the selection starts, so a second press during the slide is refused;
  // SelectMenu frees the bar when the move ends.
  bar->SetBusy();
  bar->SelectMenu(_menuIndex, true);
}
