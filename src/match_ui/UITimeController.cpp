/*
 * Shows the clock panel when a match starts, hides it when the match ends, and writes the seconds
 * it is given into the text. A game start or a ready tutorial scene calls Initialize, which acts
 * once until GameEnded clears its flag. The game mode decides whether the panel appears.
 */
#include "match_ui/UITimeController.h"

#include "common/Utilities.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"

void UITimeController::Awake() {
  if (!ClaimInstance(this)) return;
  if (_remTimePanel) _remTimePanel->SetActive(false);
}

void UITimeController::Wire(engine::GameObject* remTimePanel, engine::Text* remainingTimeText) {
  _remTimePanel = remTimePanel;
  _remainingTimeText = remainingTimeText;
  // Awake may have run before the panel was wired, so it is hidden here as well.
  if (_remTimePanel) _remTimePanel->SetActive(false);
}

void UITimeController::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { Initialize(); });
  _subscriptions += GameplayTutorialStateMachine::OnSceneReadyForTutorial.Subscribe(this, [this] { Initialize(); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
}

void UITimeController::Initialize() {
  // Two events lead here; if both fire for one match, the second does nothing.
  if (_isInited) return;
  _isInited = true;
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  // Coop leaves the panel as it is; ActivateUI can still show it.
  if (mode == Enums::GameMode::Coop) return;
  if (mode == Enums::GameMode::Try) {
    // Try switches off this component's whole object, not just the panel.
    GetGameObject().SetActive(false);
    return;
  }
  if (_remTimePanel) _remTimePanel->SetActive(true);
}

void UITimeController::GameEnded() {
  GameManager* gm = GameManager::Instance();
  // Without a game manager and its object the end event is ignored, and both flag and panel keep
  // their state.
  if (!gm || !gm->Object()) return;
  _isInited = false;
  if (_remTimePanel) _remTimePanel->SetActive(false);
}

void UITimeController::UpdateRemainingTimeText(int seconds) {
  if (_remainingTimeText) _remainingTimeText->SetText(Utilities::GetRemainingTimeInString(seconds, false));
}

void UITimeController::UpdateElapsedTimeText(int seconds) {
  if (_remainingTimeText) _remainingTimeText->SetText(Utilities::GetRemainingTimeInString(seconds, false));
}

void UITimeController::ActivateUI() {
  if (_remTimePanel) _remTimePanel->SetActive(true);
}
