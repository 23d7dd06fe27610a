/*
 * Decides what follows when the active scene changes. Reaching the main menu updates the session's
 * menu count, informs the ad manager and closes a leftover wait panel. Reaching the transition
 * scene picks one rule, carries it out and then announces it. Rules that open an offer or a wheel
 * do not start the match themselves; the requests subscribed in OnEnable bring control back for
 * the hero offer and the Grom wheel.
 */
#include "match/SceneChangeController.h"

#include "common/BetterWaitForSeconds.h"
#include "common/Utilities.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "progression/GromWheel.h"
#include "progression/MegaWheel.h"
#include "progression/WheelRequests.h"
#include "records/PlayerPrefsManager.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/Requests.h"

SceneChangeController* SceneChangeController::CreateDefault() {
  // Reads the flag at each call, so the answer follows the current app and is false when there is
  // none.
  AdManager::IsPlayAgainReader = [] {
    MainApp* app = MainApp::Instance();
    return app && app->IsPlayAgain;
  };
  return engine::GameObject::Create("SceneChangeController")->AddComponent<SceneChangeController>();
}

std::string SceneChangeController::GetActiveScene() { return engine::SceneManager::GetActiveScene().Name; }

void SceneChangeController::OnEnable() {
  _sceneChanged = engine::SceneManager::ActiveSceneChanged.Subscribe(
      this, [this](engine::Scene current, engine::Scene next) { ChangedActiveScene(current, next); });
  // The Grom wheel's close asks for the match or for the hand-over scene.
  _wheelStartMatch = WheelRequests::OnStartMatchRequested.Subscribe(this, [] {
    if (MainApp* app = MainApp::Instance()) app->StartCreateGame();
  });
  _wheelLoadTransition = WheelRequests::OnLoadTransitionRequested.Subscribe(this, [] {
    if (MainApp* app = MainApp::Instance()) app->LoadTransitionScene();
  });
  // The hero offer closed before a replayed match: the match starts (the menu's play button takes it there).
  _heroOfferPlay = ShopRequests::OnPlayGameRequested.Subscribe(this, [] {
    if (engine::SceneManager::GetActiveScene().Name == "MainMenu") return;
    if (MainApp* app = MainApp::Instance()) app->StartCreateGame();
  });
}

void SceneChangeController::ChangedActiveScene(const engine::Scene&, const engine::Scene& next) {
  Utilities::GarbageCollect();
  Utilities::UnloadUnusedAssets();
  if (next.Name == "MainMenu") {
    // Counted before the ad manager is called, so the stored count already includes this visit.
    PlayerPrefsManager::SetMainMenuCountOnSession(PlayerPrefsManager::MainMenuCountOnSession() + 1);
    CanShowInterstititalController();
    // Cleared on arrival in the menu; left set, it would make the next start from the menu choose
    // Canceled and come straight back here.
    if (MainApp* app = MainApp::Instance()) app->IsCanceled = false;
    StartCoroutine(DisableLoadingPanelDelayed());
  } else if (next.Name == "Transition") {
    TransitionLoaded();
  }
}

void SceneChangeController::CanShowInterstititalController() {
  if (AdManager* ads = AdManager::Instance()) ads->OpenedMenuScene();
}

engine::Routine SceneChangeController::DisableLoadingPanelDelayed() {
  // Sampled before the wait, so a panel that opens during the delay is not taken for a leftover.
  // An unset reader counts as closed.
  const bool stillOpen = WaitPanelIsOpen && WaitPanelIsOpen();
  co_await BetterWaitForSeconds::Wait(0.2f);
  // A matchmaking started within those 0.2 s owns the panel now: only the leftover one is closed.
  MainApp* app = MainApp::Instance();
  if (stillOpen && !(app && app->NetworkRunner()) && WaitPanelDisable) WaitPanelDisable();
}

// The order of the tests is the priority. On a replay the offers come before the wheels, and the
// wheels are considered only in hunt. With both the hero offer and the mega wheel due, only the
// hero offer is chosen.
SceneChangeController::TransitionRule SceneChangeController::ChooseTransitionRule() {
  MainApp* app = MainApp::Instance();
  if (!app) return TransitionRule::None;
  OfferManager* offers = OfferManager::Instance();
  GromWheel* wheel = GromWheel::Instance();
  const bool hunt = app->CurrentGameMode() == Enums::GameMode::Hunt;
  if (app->IsPlayAgain) {
    if (offers && offers->IsVisibleOffer(OfferType::HeroRewardedSelect)) return TransitionRule::HeroOffer;
    if (offers && offers->IsVisibleOffer(OfferType::MegaWheelOfferStartGame)) return TransitionRule::MegaWheelOffer;
    if (hunt && MegaWheel::CanDisplayWheel()) return TransitionRule::MegaWheel;
    if (hunt && wheel && wheel->CanDisplayWheel()) return TransitionRule::GromWheel;
    return TransitionRule::PlayAgain;
  }
  // Reached only when this is not a replay, so a replay goes ahead even if the canceled flag is
  // set.
  if (app->IsCanceled) return TransitionRule::Canceled;
  return TransitionRule::MenuStart;
}

void SceneChangeController::TransitionLoaded() {
  engine::Debug::Log("Transition Scene Loaded Creating Game");
  _lastRule = ChooseTransitionRule();
  MainApp* app = MainApp::Instance();
  switch (_lastRule) {
    case TransitionRule::HeroOffer:
      engine::Debug::Log("Transition: the hero offer is due");
      // Only asks for the panel to be shown; the match starts later, when the play request
      // arrives.
      OfferManager::OnOfferPanelView.Raise(OfferType::HeroRewardedSelect);
      break;
    case TransitionRule::MegaWheelOffer:
      engine::Debug::Log("Transition: the mega-wheel start offer is due");
      OfferManager::OnOfferPanelView.Raise(OfferType::MegaWheelOfferStartGame);
      break;
    case TransitionRule::MegaWheel:
      MegaWheel::StartWheel();
      break;
    case TransitionRule::GromWheel:
      // No null check is needed, since this rule is chosen only when the wheel instance exists.
      GromWheel::Instance()->StartWheel();
      break;
    case TransitionRule::PlayAgain:
    case TransitionRule::MenuStart:
      // The app exists here: without one the rule would have been None.
      app->StartCreateGame();
      break;
    case TransitionRule::Canceled:
      engine::Debug::Log("menusahnesine dönüldü");
      engine::SceneManager::LoadSceneAsync("MainMenu");
      break;
    case TransitionRule::None:
      break;
  }
  // Raised after the rule's action and for every outcome, None included, so listeners hear of it
  // once the action has been set going.
  OnTransitionRule.Raise(_lastRule);
}
