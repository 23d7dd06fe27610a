/*
 * Fills, opens and closes the player's profile panel. The name and the statistics pass through
 * _view: methods change its fields, then Apply writes all of them to the wired parts. Start
 * registers the opener with the menu and reads a save that is already loaded, while a later load
 * event refreshes the name. A rename leaves as a request and returns as OnNameSaved.
 */
#include "frontend/Profile.h"

#include "common/Utilities.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/MenuRecordsFlow.h"
#include "platform/engine/Tweening.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsController.h"

namespace {

// Null while the hub or its basic data is absent, so callers have to test the result.
BasicCloudSaveDataController* Basic() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerBasicDataController : nullptr;
}

}  // namespace

void Profile::Wire(const Parts& parts) {
  _parts = parts;
  // Dropping the old subscriptions first lets Wire be called again without one edit or click being
  // handled twice. The panel ends up hidden, which matches the initial IsOpen of false.
  _controls.Clear();
  if (_parts.NameInput)
    _controls += _parts.NameInput->OnEndEdit.Subscribe(this, [this](const std::string&) { ChangeName(); });
  if (_parts.Close) _controls += _parts.Close->OnClick.Subscribe(this, [this] { Close(_parts.Close); });
  if (_parts.Panel) _parts.Panel->SetActive(false);
}

void Profile::Awake() { MenuRecordsFlow::Ensure(); }

void Profile::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { NameUpdate(); });
  _subscriptions += MenuRequests::OnNameSaved.Subscribe(this, [this](const std::string& name) {
    _view.Name = name;
    Apply();
  });
}

void Profile::OnDisable() { _subscriptions.Clear(); }

void Profile::Start() {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance())
    menu->RegisterPanel(UIStateName, [this](GromButton* button) { Open(button); });
  CloudSaveController* hub = CloudSaveController::Instance();
  // The load event may have been raised before this component subscribed, so a finished load is
  // picked up here.
  if (hub && hub->IsLoadedData) {
    NameUpdate();
    SetProfileStats();
  }
}

// Without basic data the last known name stays and is written out again.
void Profile::NameUpdate() {
  if (BasicCloudSaveDataController* basic = Basic()) _view.Name = basic->GetPlayerBasicData();
  Apply();
}

// Takes a snapshot: the texts do not follow later changes in the statistics until this is called
// again.
void Profile::SetProfileStats() {
  PlayerStatsController* stats = PlayerStatsController::Instance();
  if (!stats) return;
  _view.HighestTrophy = std::to_string(stats->GetCurrentHighestTrophy());
  _view.UnlockedHunters = std::to_string(stats->GetUnlockedHuntersCount());
  _view.CoopPlayed = std::to_string(stats->GetTotalPlayedCoopCount());
  _view.FirstPlaceHunt = std::to_string(stats->GetHuntModeFirstPlaceCount());
  // A lifetime total: with its hours, or two hours read as minutes past the hour.
  _view.TotalPlayTime = Utilities::GetRemainingTimeInString(stats->GetTotalPlayTime(), true);
  _view.MostPlayedCharacter = stats->GetMostPlayedCharacter();
  Apply();
}

void Profile::Open(GromButton* openButton) {
  // A second call while open does nothing, so the pulse is not started twice over the same
  // transform.
  if (_view.IsOpen) return;
  if (openButton) openButton->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Profile);
  if (_parts.Panel) _parts.Panel->SetActive(true);
  _view.IsOpen = true;
  StartCoroutine(Pulse());
  Apply();
}

void Profile::Close(GromButton* closeButton) {
  // Only an open panel may close; otherwise a stray call would send the menu to Home from another
  // page.
  if (!_view.IsOpen) return;
  if (closeButton) closeButton->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Home);
  _view.IsOpen = false;
  if (_parts.Panel) _parts.Panel->SetActive(false);
  Apply();
}

// _view.Name is left alone here. The input keeps the raw typed text until the saved name arrives,
// and an Apply before that puts the old name back.
void Profile::ChangeName() {
  // The flow keeps the name by the one name rule and saves it; the answer comes back as OnNameSaved.
  MenuRequests::OnRenameRequested.Raise(_parts.NameInput ? _parts.NameInput->GetText() : std::string());
}

// The two tweens are awaited in turn: up to 1.15 in 0.1 s, then back to 1.0 in 0.05 s, so the
// transform ends at normal scale.
engine::Routine Profile::Pulse() {
  if (!_parts.Animated) co_return;
  co_await engine::tween::Scale(*_parts.Animated, 1.15f, 0.1f);
  co_await engine::tween::Scale(*_parts.Animated, 1.0f, 0.05f);
}

void Profile::Apply() {
  const auto set = [](engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
  };
  // Set without notifying, so that showing a name is not mistaken for the player editing one.
  // Parts that were not wired are skipped.
  if (_parts.NameInput) _parts.NameInput->SetTextWithoutNotify(_view.Name);
  set(_parts.HighestTrophy, _view.HighestTrophy);
  set(_parts.UnlockedHunters, _view.UnlockedHunters);
  set(_parts.CoopPlayed, _view.CoopPlayed);
  set(_parts.FirstPlaceHunt, _view.FirstPlaceHunt);
  set(_parts.TotalPlayTime, _view.TotalPlayTime);
  set(_parts.MostPlayedCharacter, _view.MostPlayedCharacter);
}
