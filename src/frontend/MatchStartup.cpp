/*
 * Registers the scenes, creates the long-lived singletons and fills the slots through which the
 * match reaches the loading bar, the wait panel and the bot names. CreateAppObjects does this,
 * then loads "MainMenu" and takes the engine one step further. The slots hold lambdas that look up
 * their singleton when called, so they keep no pointer and do nothing, or give an empty answer,
 * when it is absent.
 */
#include "frontend/MatchStartup.h"

#include "frontend/JoinSessionPanel.h"
#include "frontend/MenuScenes.h"
#include "frontend/RandomNameManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "frontend/TrySceneUIManager.h"
#include "match/HeroMatchServices.h"
#include "match/MainApp.h"
#include "match/MatchScenes.h"
#include "match/QuestManager.h"
#include "match/SceneChangeController.h"
#include "match/modes/ModeTemplates.h"
#include "match/spawning/EnemyController.h"
#include "match/spawning/MiniBossController.h"
#include "match_ui/GameSceneUIManager.h"
#include "match_ui/MatchHudTemplates.h"
#include "match_ui/ResultMatchFactsSource.h"
#include "match_ui/UIRPCController.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "progression/GromWheel.h"
#include "progression/RewardManager.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/ShopFlow.h"
#include "sound/SoundManager.h"
#include "wallet/USDResetInfoPanel.h"
#include "wallet/WalletStartup.h"

void MatchStartup::CreateAppObjects() {
  CreateLongLivedObjects();
  // Has to follow CreateLongLivedObjects, which registers "MainMenu" through MenuScenes::Register.
  engine::SceneManager::LoadScene("MainMenu");
  engine::Engine::Step();
}

void MatchStartup::CreateLongLivedObjects() {
  MatchScenes::Register();
  MatchHudTemplates::RegisterAll();
  UIRPCController::AddToMatchScenes();
  ResultMatchFactsSource::AddToMatchScenes();
  GameplayTutorialStateMachine::AddToMatchScene();
  EnemyController::AddToMatchScenes();
  MiniBossController::AddToMatchScenes();
  ModeTemplates::AddToMatchScenes();
  TrySceneUIManager::AddToMatchScenes();
  MenuScenes::Register();
  QuestManager::CreateDefault();
  SoundManager::CreateDefault();
  JoinSessionPanel::CreateDefault();
  SimulatedLoadingBar::CreateDefault();
  USDResetInfoPanel::Create(WalletStartup::PopupRoot());
  RandomNameManager::CreateDefault();
  MainApp::CreateDefault();
  RewardManager::Ensure();
  // The way home from a result starts the loading bar.
  static engine::Subscription homeLoading = GameSceneUIManager::OnHomeLoadingStarted.Subscribe([] {
    if (SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance()) bar->StartSimulatedProgress();
  });
  OfferManager::CreateDefault();
  AdManager::CreateDefault();
  // The shop's calls: card presses, the ladder, the hero offer's lending, the piggy wheel's cards.
  ShopFlow::CreateDefault();
  GromWheel::CreateDefault();
  SceneChangeController::CreateDefault();
  // From here on the slots are plain assignments, so running this function again replaces them
  // instead of adding a second callback.
  SceneChangeController::WaitPanelDisable = [] {
    if (JoinSessionPanel* panel = JoinSessionPanel::Instance()) panel->DisablePanel();
  };
  SceneChangeController::WaitPanelIsOpen = [] {
    JoinSessionPanel* panel = JoinSessionPanel::Instance();
    // Reads as closed when there is no panel, so a caller that waits for it to close is not held
    // up by a missing one.
    return panel && panel->IsPanelActive();
  };
  HeroMatchServices::WaitPanelStart = [] {
    if (JoinSessionPanel* panel = JoinSessionPanel::Instance()) panel->StartGame();
  };
  HeroMatchServices::LoadingBarComplete = [] {
    if (SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance()) bar->CompleteProgress(0);
  };
  HeroMatchServices::BotNameReader = [] {
    RandomNameManager* names = RandomNameManager::Instance();
    return names ? names->GetRandomName() : std::string();
  };
}
