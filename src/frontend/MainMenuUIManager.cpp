/*
 * Holds the menu's UI state and moves the frame around the pages when it changes. SetUIState
 * raises UIStateChanged, and the class's own subscription to that event runs the leave step of the
 * old state, then the enter step of the new one. Panels are opened by name through `_panels`,
 * which a bound button looks up when it is pressed. Frame parts come from Wire, and a part that is
 * absent is skipped.
 */
#include "frontend/MainMenuUIManager.h"

#include "common/Utilities.h"
#include "frontend/BottomBarControl.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuCharacterRotator.h"
#include "frontend/SimulatedLoadingBar.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "records/CloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/Requests.h"

void MainMenuUIManager::Wire(engine::GameObject* topPanels, BottomBarControl* bottomBar,
                             engine::GameObject* homeHeroModel) {
  _topPanels = topPanels;
  _bottomBarControl = bottomBar;
  _homeHeroModel = homeHeroModel;
}

void MainMenuUIManager::Awake() { _instance = this; }

void MainMenuUIManager::OnDestroy() {
  // If a newer menu has already claimed `_instance`, the old one's destruction must not clear it.
  if (_instance.Get() == this) _instance.Reset();
}

void MainMenuUIManager::OnEnable() {
  _subscriptions += UIStateChanged.Subscribe(
      this, [this](Enums::UIState oldState, Enums::UIState newState) { OnStateChanged(oldState, newState); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { DeactivateLoadingPanel(); });
}

void MainMenuUIManager::OnDisable() { _subscriptions.Clear(); }

void MainMenuUIManager::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Records loaded before this menu existed raised their event too early for the subscription, so
  // that case is handled here. Otherwise the subscription finishes the loading bar later.
  if (!hub || !hub->IsLoadedData) return;
  DeactivateLoadingPanel();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const int blocked = remote ? remote->GameConfigData.InitialFeaturesBlockDuration : 0;
  engine::Debug::Log("Is day passed after account creatio? {0}",
                     Utilities::IsTimePassedAfterAccountCreation(blocked) ? "True" : "False");
}

void MainMenuUIManager::DeactivateLoadingPanel() {
  SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance();
  if (bar && bar->IsStarted()) bar->CompleteProgress(0);
}

void MainMenuUIManager::SetUIState(Enums::UIState state) {
  if (state == _activeUIState) return;
  const Enums::UIState old = _activeUIState;
  // Stored before the event goes out, so a subscriber that reads UIState() sees the new state, and
  // a nested SetUIState is compared with it.
  _activeUIState = state;
  UIStateChanged.Raise(old, state);
}

void MainMenuUIManager::OnStateChanged(Enums::UIState oldState, Enums::UIState newState) {
  // Leaving must come first. From SeasonPass to TrophyPass, leaving opens the bar and shows the
  // model, then entering closes and hides them again; the other order would end with both showing.
  LeaveState(oldState);
  engine::Debug::Log("Disable ActiveUIState = {0}", engine::EnumToString(oldState));
  engine::Debug::Log("State Change = {0}", engine::EnumToString(newState));
  EnterState(newState);
}

void MainMenuUIManager::ScaleFrame(float scale) {
  const engine::Vector3 s{scale, scale, scale};
  if (_topPanels) _topPanels->GetTransform().SetLocalScale(s);
  if (_bottomBarControl) _bottomBarControl->GetTransform().SetLocalScale(s);
}

void MainMenuUIManager::ShowHeroModel(bool shown) {
  // Through the turntable when there is one, so its own view stays true.
  if (MainMenuCharacterRotator* rotator = MainMenuCharacterRotator::Instance())
    rotator->PlayerSetActive(shown);
  else if (_homeHeroModel)
    _homeHeroModel->SetActive(shown);
}

void MainMenuUIManager::LeaveState(Enums::UIState state) {
  switch (state) {
    case Enums::UIState::SeasonPass:
    case Enums::UIState::TrophyPass:
      if (_bottomBarControl) _bottomBarControl->Open();
      ShowHeroModel(true);
      break;
    case Enums::UIState::WelcomeOffer:
      if (_bottomBarControl) _bottomBarControl->Open();
      break;
    default:
      break;
  }
}

void MainMenuUIManager::EnterState(Enums::UIState state) {
  switch (state) {
    case Enums::UIState::Home:
      // Undoes the 0 scale of the pass states; LeaveState brings back the bar and the model but
      // does not touch the scale.
      ScaleFrame(1);
      break;
    case Enums::UIState::SeasonPass:
    case Enums::UIState::TrophyPass:
      ScaleFrame(0);
      if (_bottomBarControl) _bottomBarControl->Close();
      ShowHeroModel(false);
      break;
    case Enums::UIState::WelcomeOffer:
      if (_bottomBarControl) _bottomBarControl->Close();
      break;
    default:
      break;
  }
}

void MainMenuUIManager::RegisterPanel(const std::string& uiState, std::function<void(GromButton*)> open) {
  // Registering a name again replaces its opener.
  _panels[uiState] = std::move(open);
}

void MainMenuUIManager::OpenPanelByName(const std::string& uiState, GromButton* button) {
  if (uiState == "Home") return;
  auto it = _panels.find(uiState);
  if (it == _panels.end() || !it->second) {
    engine::Debug::Log("No panel opens for \"{0}\"", uiState);
    return;
  }
  it->second(button);
}

void MainMenuUIManager::BindOpener(GromButton* button, const std::string& uiState) {
  if (!button) return;
  // The name is captured by value and looked up at the press, so the panel may be registered after
  // its button is bound.
  _openers += button->OnClick.Subscribe(button, [this, button, uiState] { OpenPanelByName(uiState, button); });
}

void MainMenuUIManager::SetPlayButton(GromButton* button) {
  _playButton = button;
  // Both subscriptions are dropped first, so a replaced button stops reacting, and a null button
  // leaves neither in place.
  _playPressed.Reset();
  if (button) _playPressed = button->OnClick.Subscribe(button, [button] { button->PlayButtonPressed(); });
  // The hero offer closed: the match the play button was pressed for starts.
  _heroOfferPlay.Reset();
  if (button) _heroOfferPlay = ShopRequests::OnPlayGameRequested.Subscribe(button, [button] { button->PlayGame(); });
}
