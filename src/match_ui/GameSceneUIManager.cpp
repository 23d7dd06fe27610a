/*
 * Keeps the settings button hidden from Awake until the game-started event, and takes the player
 * out of the match on the way home.
 */
#include "match_ui/GameSceneUIManager.h"

#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "platform/engine/SceneManager.h"

void GameSceneUIManager::Awake() {
  _instance = this;
  DisplayMainMenuButtons(false);
}

void GameSceneUIManager::OnDestroy() {
  // Only the registered instance clears the pointer, so a newer manager is not unregistered by an
  // older one's destruction.
  if (_instance.Get() == this) _instance.Reset();
}

void GameSceneUIManager::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { DisplayMainMenuButtons(true); });
}

void GameSceneUIManager::DisplayMainMenuButtons(bool isActive) {
  // Hiding is let through at any time; showing also needs IsGamePlayCompleted to hold.
  if (!(MatchRecords::IsGamePlayCompleted() || !isActive)) return;
  if (!_settingsButton) return;
  MainApp* app = MainApp::Instance();
  const bool tryMatch = app && app->CurrentGameMode() == Enums::GameMode::Try;
  _settingsButton->SetActive(isActive && !tryMatch);
}

void GameSceneUIManager::HomeButtonPressed() {
  OnHomeLoadingStarted.Raise();
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  MainApp* app = MainApp::Instance();
  // Quests are settled before the disconnect, while the hero can still be looked up.
  if (Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr) hero->QuestsComplete();
  gm->DisconnectPlayer();
}
