// The menu's session steps: the start-up chain into "MainMenu" (a new player's intro match first),
// the home page, the hero, events and mode pages, play from the menu through the match and its
// result back home with the counters read back from the service, and the profile, settings and
// leaderboard panels. Each acts through the UI model only and prints what the screens show.
#include <algorithm>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "app/session/AppSession.h"
#include "app/session/SessionSteps.h"
#include "frontend/BottomBarControl.h"
#include "frontend/BottomBarTab.h"
#include "frontend/ChangeMode.h"
#include "frontend/EventsPanelController.h"
#include "frontend/ForceUpdateController.h"
#include "frontend/GromButton.h"
#include "frontend/HeroPanelController.h"
#include "frontend/HomePanelController.h"
#include "frontend/InitializeManager.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/LeaderboardManager.h"
#include "frontend/LeaderboardScoreFlow.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/Profile.h"
#include "frontend/RateUs.h"
#include "frontend/Settings.h"
#include "frontend/SimulatedLoadingBar.h"
#include "frontend/TrophyLeaderboardPanelController.h"
#include "frontend/TrySceneUIManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/Autopilot.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/ScriptedHeroInput.h"
#include "match/TimeManager.h"
#include "match_ui/ResultPanelBase.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialScriptedPlayer.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/sdk/UrlOpener.h"
#include "progression/GromWheel.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAuthManager.h"
#include "services/CloudServicesManager.h"
#include "services/OrbelFabManager.h"
#include "services/RemoteConfigDataManager.h"
#include "services/SocketManager.h"
#include "shop/RewardedHeroOffer.h"

namespace {}  // namespace

// The chain's stages as the device goes through them, printed when they happen.
void MenuSteps::WatchStages(engine::Subscriptions& subs) {
  // These handlers capture nothing and look up the objects they need when the signal fires. They
  // can therefore outlive the step that subscribed them, for as long as the caller keeps subs.
  subs += InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe([](bool available) {
    InternetConnectionManager* watcher = InternetConnectionManager::Instance();
    std::printf("Connectivity: %s%s\n", available ? "connection available" : "connection lost",
                !available && watcher && watcher->IsPanelActive() ? " (the no-internet panel is shown)" : "");
  });
  // The environment name comes from the first scene's manager; "?" is printed if that object is
  // gone by the time the signal fires.
  subs += CloudServicesManager::OnCloudServicesInitialized.Subscribe([] {
    InitializeManager* init = InitializeManager::Instance();
    std::printf("Cloud services: initialised (environment \"%s\")\n", init ? init->EnvName().c_str() : "?");
  });
  subs += RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe([] {
    const RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    std::printf("Remote configuration: fetched and parsed (active season %d)\n",
                remote ? remote->GetActiveSeasonId() : 0);
  });
  subs += CloudServicesManager::OnCloudServicesReady.Subscribe([] {
    ForceUpdateController* update = ForceUpdateController::Instance();
    std::printf("Version check: app %s, minimum %s: up to date\n", engine::Application::Version().c_str(),
                update ? update->MinVersion().c_str() : "?");
  });
  subs += CloudAuthManager::OnCloudAuthenticated.Subscribe([](const cloud::PlayerInfo& info) {
    std::printf("Signed in: player %s (%s)\n", info.Id.c_str(),
                info.GoogleUserId().empty() ? "guest" : "Google account");
  });
  // The number of stored records decides the wording: zero results are taken as a new player, not
  // as a failed load.
  subs += CloudSaveController::OnCloudSaveDataLoaded.Subscribe([] {
    CloudSaveController* hub = CloudSaveController::Instance();
    const size_t stored = hub ? hub->CloudDataResults.size() : 0;
    if (stored == 0)
      std::printf("Records loaded: none stored yet, a new player starts from the defaults\n");
    else
      std::printf("Records loaded: %zu stored records\n", stored);
    // The presence connection starts with the player known.
    if (!SocketManager::Instance()) {
      // Kept across scene loads because the records arrive before the main menu scene is up. The
      // Instance() check above stops a second connection object if the records load again.
      engine::GameObject* socket = engine::GameObject::Create("SocketManager");
      engine::DontDestroyOnLoad(socket);
      socket->AddComponent<SocketManager>();
    }
  });
  subs += SocketManager::OnActivePlayerCountChanged.Subscribe(
      [](const std::string& count) { std::printf("Presence: %s online\n", count.c_str()); });
  subs += SimulatedLoadingBar::OnLoadingBarCompleted.Subscribe([] { std::printf("Loading bar: completed\n"); });
}

namespace {

// Why the chain did not reach the main menu, from what is on screen.
std::string WhereItStopped() {
  // The tests follow the order of the chain, so the first one that fails names the earliest
  // blocked stage. Without a network the cloud services are down as well, yet the answer is
  // connectivity. A missing connectivity watcher or version controller is passed over, while a
  // missing services, configuration or record object counts as that stage not being done.
  InternetConnectionManager* watcher = InternetConnectionManager::Instance();
  ForceUpdateController* update = ForceUpdateController::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  if (watcher && !watcher->IsInternetAvailable()) return "connectivity: no connection, the no-internet panel is shown";
  if (update && update->IsPanelActive())
    return fmt::format("the version check: app {} is below the minimum {}, the forced-update panel is shown",
                       engine::Application::Version(), update->MinVersion());
  CloudServicesManager* services = CloudServicesManager::Instance();
  if (!services || !services->IsCloudServicesInited()) return "the cloud services: they did not start";
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote || !remote->AreRemoteDataParsed) return "the remote configuration: it did not arrive (refetching)";
  if (!cloud::Authentication::IsSignedIn()) return "sign-in: the player is not signed in";
  if (!hub || !hub->IsLoadedData) return "the record load: the records did not arrive (retrying)";
  // Every stage above is complete, so only the change of scene is left to blame.
  return "the scene change: \"" + AppSession::SceneName() + "\" is still active";
}

// Several result panels can exist at once, one per kind of ending; the first that is shown is
// used, and null means none is up yet.
ResultPanelBase* ShownResult() {
  for (ResultPanelBase* panel : engine::FindObjectsOfType<ResultPanelBase>())
    if (panel->IsShown()) return panel;
  return nullptr;
}

// The result panel's home button once it is up (a few seconds after the end); without one the
// match is left through the game's own home path.
void LeaveThroughResult(AppSession& s) {
  // Waits at most 20 game seconds. The return value is not needed, because the lookup below asks
  // the same question again.
  s.RunGame([] { return ShownResult() != nullptr; }, 20);
  if (ResultPanelBase* result = ShownResult()) {
    const ResultSummary& r = result->Summary();
    // Place counts from zero: 0 prints "place 1", and a negative value leaves the place out. The
    // summary is printed before the home button is pressed, while the panel is still up.
    std::printf("Result panel %s: \"%s\"%s, trophies %s, battle tokens %s, dollars %s\n", r.Panel.c_str(),
                r.Header.c_str(), r.Place >= 0 ? fmt::format(", place {}", r.Place + 1).c_str() : "",
                r.Trophies.c_str(), r.BattleTokens.c_str(), r.DollarLineShown ? r.Dollars.c_str() : "-");
    std::printf("Home button (result panel)\n");
    result->HomeButtonPressed();
    return;
  }
  std::printf("Result panel: none came up; home through the match's own exit\n");
  // The game manager may already be gone; then nothing is pressed and the caller's wait for the
  // menu decides the outcome.
  if (GameManager* gm = GameManager::Instance()) gm->DisconnectPlayer();
}

// Called on each step of a match wait. It picks the first card whenever the level-up choice is
// open and its button takes presses, and otherwise does nothing, so it needs no state of its own.
void TapSkillCard() {
  UISkillStatPanelControl* panel = UISkillStatPanelControl::Instance();
  UISkillStatObject* card = panel && panel->IsOpen() ? panel->Card(0) : nullptr;
  if (card && card->SelectButton && card->SelectButton->IsInteractable()) card->SelectButton->Click();
}

// The intro match a new player is sent into: the scripted player follows the tutorial's prompts.
StepResult PlayIntro(AppSession& s) {
  std::printf("Start-up: the intro tutorial is not done: into its match\n");
  // Declared before subs, so they are destroyed after it: the handlers below hold references to
  // these two flags.
  bool started = false, ended = false;
  engine::Subscriptions subs;
  // The hero walks by the scripted thumb; the tutorial's prompts are followed by the scripted player.
  subs += GameManager::OnGameStarted.Subscribe([&] {
    started = true;
    ScriptedHeroInput::CreateDefault();
  });
  subs += GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  TutorialScriptedPlayer* player = nullptr;
  // Negative means the intro has not been completed yet. Once it is, this holds the game time at
  // which the wait ends.
  double stopAt = -1;
  constexpr double kIntroLimit = 900;
  s.RunGame(
      [&] {
        GameplayTutorialStateMachine* machine = GameplayTutorialStateMachine::Instance();
        // The state machine appears some time after the scene, so the player is made on the first
        // step that finds it spawned, and only once.
        if (!player && machine && machine->IsSpawned()) player = TutorialScriptedPlayer::CreateDefault();
        TapSkillCard();
        // The stopAt < 0 test sets the deadline a single time. An intro completed at game second
        // 100 ends the wait at 102, or earlier if the game reports its end first; without the test
        // the deadline would move forward on every step.
        if (player && player->IntroCompleted() && stopAt < 0) stopAt = engine::Time::GameTime() + 2;
        return ended || (stopAt >= 0 && engine::Time::GameTime() >= stopAt);
      },
      kIntroLimit);
  // Only a match that never started stops the session here. One that started but was not completed
  // is printed as such and still left through the result panel.
  if (!started) return StepResult::Stalled("the intro match did not start; now in \"" + AppSession::SceneName() + "\"");
  std::printf("Intro match: %s\n", player && player->IntroCompleted() ? "completed" : "not completed");
  LeaveThroughResult(s);
  if (!s.Pump(AppSession::MenuSettled, s.Options().WaitSeconds))
    return StepResult::Stalled("back from the intro match: \"MainMenu\" did not settle; now in \"" +
                               AppSession::SceneName() + "\"");
  return StepResult::Done();
}

// The player's part of the pre-match wheel: spin, wait for the result, claim.
void PlayTheWheel(AppSession& s) {
  // Can be called whether or not a wheel is open, since a missing or inactive wheel returns at
  // once. The hero offer's path relies on this.
  GromWheel* wheel = GromWheel::Instance();
  if (!wheel || !wheel->IsPanelActive()) return;
  wheel->SpinButtonPressed();
  // The spin ends in one of two ways: a result to claim, or a state in which the wheel can only be
  // closed. Both end the wait, which is limited to 15 wall seconds.
  s.Pump([wheel] { return wheel->HasResult() || wheel->CanOnlyClose(); }, 15);
  if (wheel->CanOnlyClose()) {
    std::printf("Grom wheel: %s\n", wheel->State().Warning.c_str());
    wheel->Close();
  } else {
    wheel->ClaimButtonPressed();
  }
}

// The rating dialog may ask by itself on the visit after a match: the scripted player rates three
// stars (no store page) and goes back Home.
void AnswerRatingPrompt(AppSession& s) {
  RateUs* dialog = RateUs::Instance();
  if (!dialog) return;
  // The dialog is given 1.5 wall seconds to appear. Most callers' visits may pass without it, and
  // then nothing else is touched.
  s.Pump([dialog] { return dialog->GetView().IsOpen; }, 1.5);
  if (!dialog->GetView().IsOpen) return;
  std::printf("Rating: the dialog asks by itself after %d played matches\n",
              PlayerPrefsManager::TotalPlayedMatchCount());
  // Stars count from zero, so index 2 is the third star. The rate button is pressed only after the
  // star animation, which gets up to two seconds to finish.
  dialog->GetParts().Stars[2]->Click();
  s.Pump([dialog] { return !dialog->GetView().Animating; }, 2);
  dialog->GetParts().Rate->Click();
  std::printf("Rating: 3 stars, rate pressed; the dialog %s\n", dialog->GetView().IsOpen ? "stays open" : "closed");
  // The condition is never true, so this simply steps frames for half a second and lets the
  // closing dialog finish.
  s.Pump([] { return false; }, 0.5);
  // The settings panel may be open behind the dialog. It is closed before the menu is set to Home,
  // so that the next step starts from the plain home page.
  if (::Settings* settings = ::Settings::Instance(); settings && settings->GetView().IsOpen) settings->Close(nullptr);
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Home);
  s.Pump([] { return false; }, 0.5);
}

// One match from a press of `button` (the play button when none), through its result back home.
// The play button's flow may open an offer or a wheel first; the bounty-hunt button goes straight.
StepResult PlayOnce(AppSession& s, GromButton* shortcut = nullptr, bool highlighted = false) {
  // There are three kinds of press. Without a shortcut the menu's own play button is used; a
  // highlighted shortcut is treated like a play button; any other shortcut goes straight into its
  // match and is judged by what Click() returns.
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  GromButton* play = shortcut ? shortcut : menu ? menu->PlayButton() : nullptr;
  MainApp* app = MainApp::Instance();
  if (!play || !app) return StepResult::Failed("the main menu has no play button");
  // The mode option applies only to the ordinary play button. A shortcut keeps the mode the app
  // has or the button sets.
  if (s.Options().Mode && !shortcut) app->SetCurrentGameMode(*s.Options().Mode);
  bool started = false, ended = false, leftMenu = false;
  engine::Subscriptions subs;
  // Records that the menu was really left. Without it, the wait for the match could not tell a
  // return to "MainMenu" from never having gone.
  subs += engine::SceneManager::ActiveSceneChanged.Subscribe([&](engine::Scene, engine::Scene next) {
    if (next.Name != "MainMenu") leftMenu = true;
  });
  subs += GromWheel::OnWheelResult.Subscribe(
      [](int slice, int multiplier) { std::printf("Grom wheel: slice %d, multiplier x%d\n", slice, multiplier); });
  subs += MainApp::OnWaitForPlayersStarted.Subscribe([] {
    if (JoinSessionPanel* panel = JoinSessionPanel::Instance())
      std::printf("Wait panel: open, \"%s\", cancel button %s\n",
                  panel->InfoText() ? panel->InfoText()->GetText().c_str() : "",
                  panel->IsCancelButtonShown() ? "shown" : "hidden");
  });
  // The panel's text is read at the moment of closing, so the line shows the last state the wait
  // reached.
  subs += JoinSessionPanel::OnPanelClosed.Subscribe([] {
    JoinSessionPanel* panel = JoinSessionPanel::Instance();
    std::printf("Wait panel: closed at \"%s\"\n",
                panel && panel->InfoText() ? panel->InfoText()->GetText().c_str() : "");
  });
  subs += GameManager::OnGameStarted.Subscribe([&] {
    started = true;
    std::printf("Match: started in %s\n", engine::EnumToString(app->CurrentGameMode()).c_str());
  });
  subs += GameManager::OnGameEnded.Subscribe([&] {
    ended = true;
    std::printf("Match: ended\n");
  });

  if (shortcut && highlighted) {
    engine::Transform* parent = shortcut->GetTransform().GetParent();
    std::printf("Play: the highlighted %s of %s pressed\n", shortcut->GetGameObject().GetName().c_str(),
                parent ? parent->GetGameObject().GetName().c_str() : "the menu");
    play->Click();
  } else if (shortcut) {
    std::printf("Play: the home page's %s pressed\n", shortcut->GetGameObject().GetName().c_str());
    // Unlike the other two presses, this one can fail on the spot: a button that refuses the press
    // ends the step before any waiting.
    if (!play->Click()) return StepResult::Failed(shortcut->GetGameObject().GetName() + " did not take the press");
    std::printf("Play: into the hand-over scene in %s\n", engine::EnumToString(app->CurrentGameMode()).c_str());
  } else {
    std::printf("Play: pressed in %s\n", engine::EnumToString(app->CurrentGameMode()).c_str());
    play->Click();
  }
  // LastPlayOutcome is shared by all play buttons and keeps the value of the latest one. A plain
  // shortcut is mapped to None so that an outcome left by an earlier press is not taken for its
  // own.
  switch (shortcut && !highlighted ? GromButton::PlayOutcome::None : GromButton::LastPlayOutcome) {
    case GromButton::PlayOutcome::Offline:
      std::printf("Play: the device has no network; the button shakes and the menu stays\n");
      // Returned before any wait, since no match can follow and the full time limit would pass for
      // nothing.
      return StepResult::Stalled("play: the device has no network");
    case GromButton::PlayOutcome::HeroOffer: {
      // The offer takes the press; the scripted player declines it, which starts the match.
      std::printf("Play: the hero offer opens first\n");
      // The press is reported before the offer is on screen, so its view is read only after it
      // shows. Current() is asked again on each check because the offer may not exist at first.
      s.Pump([] { return RewardedHeroOffer::Current() && RewardedHeroOffer::Current()->State().Shown; },
             s.Options().WaitSeconds);
      RewardedHeroOffer* offer = RewardedHeroOffer::Current();
      if (!offer || !offer->State().Shown)
        return StepResult::Stalled("play: the hero offer took the press but never showed");
      const RewardedHeroOffer::View& v = offer->State();
      // Lists the choices shown: lending and buying together give "lend, buy " plus the label, and
      // buying alone gives "buy " plus the label.
      std::string choices = v.LendShown ? "lend" : "";
      if (v.BuyShown) choices += (choices.empty() ? "buy " : ", buy ") + v.BuyLabel;
      std::printf("Hero offer: \"%s\" (%s); %s\n", v.HeroName.c_str(), choices.c_str(),
                  v.LaterShown ? "later pressed" : "closed");
      // The later button needs both its shown flag and the button object; otherwise the offer is
      // closed directly.
      if (v.LaterShown && offer->GetParts().Later)
        offer->GetParts().Later->Click();
      else
        offer->Close();
      // Declining the offer can lead to the wheel. If it does not, this call returns at once.
      PlayTheWheel(s);
      break;
    }
    case GromButton::PlayOutcome::GromWheel:
      std::printf("Play: the Grom wheel opens first\n");
      PlayTheWheel(s);
      break;
    case GromButton::PlayOutcome::Started:
      std::printf("Play: into the hand-over scene\n");
      break;
    // Nothing stands between the press and the match, so control goes directly to the wait below,
    // which reports a match that never starts.
    case GromButton::PlayOutcome::None:
      break;
  }
  // The hand-over starts the runner; the wait panel starts the match once the heroes are in.
  // A mode's first match opens with its in-match introduction: the scripted player follows it.
  TutorialScriptedPlayer* tutorialPlayer = nullptr;
  // Used in both waits below, because the tutorial machine may spawn before or after the match
  // starts. The captured pointer makes sure a single scripted player is created across the two.
  auto followTutorial = [&tutorialPlayer] {
    GameplayTutorialStateMachine* machine = GameplayTutorialStateMachine::Instance();
    if (!tutorialPlayer && machine && machine->IsSpawned()) {
      tutorialPlayer = TutorialScriptedPlayer::CreateDefault();
      std::printf("Match: the mode's introduction runs; the scripted player follows it\n");
    }
    TapSkillCard();
  };
  // Ends when the match starts, or early when the menu was left and is active again with no
  // network runner, which means the join was given up. Otherwise it stops after 120 game seconds.
  s.RunGame(
      [&] {
        followTutorial();
        return started || (leftMenu && app->NetworkRunner() == nullptr && AppSession::SceneName() == "MainMenu");
      },
      120);
  if (!started) {
    GameManager* gm = GameManager::Instance();
    // Told apart from an ordinary stall because here the match waits for the tutorial and not for
    // players.
    if (gm && gm->IsTutorialGame(true))
      return StepResult::Stalled(
          "the mode's first match hands its start to the in-match tutorial (`game match` plays it)");
    return StepResult::Stalled("the match did not start; now in \"" + AppSession::SceneName() + "\"");
  }
  // A match of a player who has not finished the gameplay tutorial is walked by the scripted thumb.
  if (!MatchRecords::IsGamePlayCompleted() || app->CurrentGameMode() == Enums::GameMode::IntroTutorial)
    ScriptedHeroInput::CreateDefault();
  else if (!Autopilot::Instance())
    Autopilot::CreateDefault();
  // Runs until the end signal or the time limit; a shortcut match gets at least 240 seconds. With
  // the default of 200 a shortcut gets 240 and the play button 200, while an option of 300 gives
  // both 300. Reaching the limit is no error: the match is left as it stands.
  s.RunGame(
      [&] {
        followTutorial();
        return ended;
      },
      // A bounty hunt runs 210 s on its own clock, past the default limit.
      shortcut ? std::max(s.Options().MaxSeconds, 240.0) : s.Options().MaxSeconds);
  // The clock can be gone once the match is over, and then this line is left out.
  if (TimeManager* clock = TimeManager::Instance(); clock && clock->IsSpawned())
    std::printf("Match: %s, %d s left on the clock\n", ended ? "over" : "stopped (no end in time)",
                clock->RemainingGameTime());
  LeaveThroughResult(s);
  if (!s.Pump(AppSession::MenuSettled, s.Options().WaitSeconds))
    return StepResult::Stalled("back from the match: \"MainMenu\" did not settle; now in \"" + AppSession::SceneName() +
                               "\"");
  // Counted only once the menu has settled again, so a match that stalled on the way is not
  // included. A match stopped by the time limit is counted.
  ++s.MatchesPlayed;
  // Answered before the menu is printed and before the counters are compared, so that an open
  // dialog does not cover the home page for the steps after it.
  AnswerRatingPrompt(s);
  s.PrintMenu("after the match");
  return StepResult::Done();
}

// Prints the texts as the page shows them and works nothing out itself, so it can be called before
// and after an upgrade to compare the two.
void PrintHeroPage(const HeroPanelController& panel, const char* when) {
  const HeroPanelController::View& v = panel.GetView();
  std::printf("Hero page (%s): %s heroes owned; shown %s %s, health %s, attack %s, %s %s\n", when,
              v.HunterCount.c_str(), v.Name.c_str(), v.Level.c_str(), v.Health.c_str(), v.Attack.c_str(),
              v.AttackRangeType.c_str(), v.AttackStyle.c_str());
  std::printf(
      "  Upgrade: %s%s; select %s%s\n",
      v.UpgradeShown ? ("shown, " + v.UpgradeGold + " gold" + (v.UpgradeGoldAffordable ? "" : " (short)")).c_str()
                     : "hidden",
      v.LastUpgrade.empty() ? "" : (", last: " + v.LastUpgrade).c_str(), v.SelectShown ? "shown" : "hidden", "");
}

// A full-screen panel through the shared button's route, by its UI-state name.
StepResult OpenPanel(const char* name) {
  // Done means only that the panel was asked for; each caller checks for itself that it opened.
  // Skipped means the menu has no panel by that name, and callers pass it on unchanged.
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  if (!menu) return StepResult::Failed("no main menu");
  if (!menu->HasPanel(name)) return StepResult::Skipped(fmt::format("no \"{}\" panel registered on this build", name));
  menu->OpenPanelByName(name, nullptr);
  return StepResult::Done();
}

}  // namespace

namespace MenuSteps {

// Waits for the chain to end in one of its possible places and turns that into a result: the
// settled menu, the intro match of a new player, or the forced-update panel. On return with Done
// the menu is settled and has been printed.
StepResult StartUp(AppSession& s) {
  std::printf("First scene \"%s\": environment \"%s\", %d fps, screen %dx%d\n", AppSession::SceneName().c_str(),
              InitializeManager::Instance() ? InitializeManager::Instance()->EnvName().c_str() : "?",
              engine::Application::TargetFrameRate(), engine::Screen::Width(), engine::Screen::Height());
  // The transition and game scenes count as reached because a new player is sent there instead of
  // to the menu. Waiting for the menu alone would run into the time limit.
  const bool reached = s.Pump(
      [] {
        const std::string scene = AppSession::SceneName();
        ForceUpdateController* update = ForceUpdateController::Instance();
        return AppSession::MenuSettled() || scene == "Transition" || scene == "GameScene" ||
               (update && update->IsPanelActive());
      },
      s.Options().WaitSeconds);
  ForceUpdateController* update = ForceUpdateController::Instance();
  // Tested before the time limit's result, because the update panel also ends the wait as reached
  // and has an outcome of its own.
  if (update && update->IsPanelActive())
    return StepResult::ForcedUpdate(fmt::format("app {} is below the minimum {}: the forced-update panel is shown",
                                                engine::Application::Version(), update->MinVersion()));
  if (!reached) return StepResult::Stalled(WhereItStopped());
  if (AppSession::SceneName() != "MainMenu") {
    // Finished and not stalled: stopping ahead of the intro match is what the option asked for.
    if (!s.Options().Play) return StepResult::Finished("the intro tutorial is not done and --no-play stops before it");
    StepResult intro = PlayIntro(s);
    if (intro.Outcome != StepResult::Kind::Done) return intro;
  }
  s.PrintMenu("after start-up");
  return StepResult::Done();
}

// MenuSettled() comes first because it covers the bottom bar being ready, and the bar is used
// below without a null check. The Home tab is pressed only when another tab is active.
StepResult Home(AppSession& s) {
  if (!AppSession::MenuSettled()) return StepResult::Stalled("the main menu is not up");
  BottomBarControl* bar = BottomBarControl::Instance();
  if (bar->ActiveIndex() != BottomBarControl::HomeIndex && !s.PressTab(BottomBarControl::HomeIndex))
    return StepResult::Stalled("the Home tab did not take the press");
  s.PrintMenu("home");
  return StepResult::Done();
}

// Upgrades the hero shown if that is affordable, selects it if the page offers that, and leaves
// the menu on the Home tab for the next step.
StepResult Hero(AppSession& s) {
  if (!s.PressTab(1)) return StepResult::Stalled("the Hero tab did not take the press");
  HeroPanelController* panel = HeroPanelController::Instance();
  if (!panel) return StepResult::Failed("the Hero page has no hero panel");
  PrintHeroPage(*panel, "shown");
  // A copy, not a reference: the level must keep its old value for the comparison after the
  // upgrade.
  const HeroPanelController::View before = panel->GetView();
  if (before.UpgradeShown && before.UpgradeGoldAffordable) {
    if (!panel->GetParts().Upgrade->Click()) return StepResult::Failed("the upgrade button did not take the press");
    // The upgrade goes through the service, so the page is read again only when no request is in
    // flight.
    if (!s.Pump([panel] { return !panel->GetView().UpgradeInFlight; }, s.Options().WaitSeconds))
      return StepResult::Stalled("the upgrade: the service did not answer");
    PrintHeroPage(*panel, "after the upgrade");
    // Compares the level texts before and after. An answer that left the level as it was counts as
    // a failure, and the page's own note on the last upgrade gives the reason.
    if (panel->GetView().Level == before.Level)
      return StepResult::Failed("the upgrade: the level shown did not change (" + panel->GetView().LastUpgrade + ")");
  } else {
    // The reason is read from what is hidden: no upgrade area means the maximum level, an area
    // without its button means too few tokens, and a button that is shown but not affordable means
    // too little gold.
    std::printf("Hero page: no upgrade (%s)\n", !before.UpgradeBackShown ? "maximum level"
                                                : !before.UpgradeShown   ? "not enough tokens"
                                                                         : "not enough gold");
  }
  if (panel->GetView().SelectShown) {
    std::printf("Hero page: select pressed for %s\n", panel->GetView().Name.c_str());
    panel->GetParts().Select->Click();
    // Selecting a hero should bring the menu back to Home by itself. The result of this wait is
    // not used, since the check below presses the tab if that has not happened within 5 seconds.
    s.Pump(
        [] {
          return AppSession::MenuSettled() &&
                 BottomBarControl::Instance()->ActiveIndex() == BottomBarControl::HomeIndex;
        },
        5);
  }
  if (BottomBarControl::Instance()->ActiveIndex() != BottomBarControl::HomeIndex)
    s.PressTab(BottomBarControl::HomeIndex);
  return StepResult::Done();
}

// Plays the try-out scene through its own buttons: level up until the button hides, reset, switch
// the enemy's attacks, then home. A state line is printed after each stage so the effects can be
// compared.
StepResult Try(AppSession& s) {
  if (!s.Options().Play) return StepResult::Skipped("--no-play");
  if (!s.PressTab(1)) return StepResult::Stalled("the Hero tab did not take the press");
  HeroPanelController* panel = HeroPanelController::Instance();
  if (!panel || !panel->GetParts().Try) return StepResult::Failed("the Hero page has no try button");
  std::printf("Hero page: try pressed for %s\n", panel->GetView().Name.c_str());
  panel->GetParts().Try->Click();
  MainApp* app = MainApp::Instance();
  // Looked up on each use, because the hero appears only after the scene has loaded. The try-out
  // hero is found under the empty player reference.
  const auto hero = [app]() -> Player* { return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr; };
  // The controls, the hero and its experience controller must all be there, since the print below
  // reads from each of them.
  s.RunGame([&] { return TrySceneUIManager::Instance() && hero() && hero()->PlayerXPController(); }, 60);
  TrySceneUIManager* controls = TrySceneUIManager::Instance();
  if (!controls || !hero())
    return StepResult::Stalled("the try-out match did not start; now in \"" + AppSession::SceneName() + "\"");
  const auto print = [&](const char* when) {
    const TrySceneUIManager::View& v = controls->GetView();
    std::printf("Try-out (%s): hero level %d, %d level-ups given, level up %s, enemy attacks %s\n", when,
                hero()->PlayerXPController()->GetPlayerLevel(), v.LevelCount, v.LevelUpShown ? "shown" : "hidden",
                v.IsEnemyAttackDisabled ? "off" : "on");
  };
  print("started");
  const TrySceneUIManager::Parts& parts = controls->GetParts();
  // The button hides itself when no level is left, which normally ends the loop. The bound allows
  // MaxLevelUps + 1 presses, so a button that stays visible cannot keep the loop running.
  for (int i = 0; i <= TrySceneUIManager::MaxLevelUps && parts.LevelUp->GetGameObject().ActiveSelf(); ++i) {
    parts.LevelUp->Click();
    s.RunGame([] { return false; }, 0.1);
  }
  print("level up pressed until it hid");
  parts.Reset->Click();
  // A tenth of a game second lets the reset take effect before the state is printed.
  s.RunGame([] { return false; }, 0.1);
  print("reset");
  parts.EnemyAttack->Click();
  print("enemy attacks switched");
  parts.Home->Click();
  if (!s.Pump(AppSession::MenuSettled, s.Options().WaitSeconds))
    return StepResult::Stalled("back from the try-out: \"MainMenu\" did not settle; now in \"" +
                               AppSession::SceneName() + "\"");
  if (BottomBarControl::Instance()->ActiveIndex() != BottomBarControl::HomeIndex)
    s.PressTab(BottomBarControl::HomeIndex);
  return StepResult::Done();
}

// Looks at the events page if its tab is open, then chooses the match mode for the play step. The
// choice made here is what the play button uses later when no mode option is given.
StepResult Events(AppSession& s) {
  BottomBarControl* bar = BottomBarControl::Instance();
  BottomBarTab* tab = bar ? bar->Tab(3) : nullptr;
  if (!tab) return StepResult::Failed("no Events tab");
  if (tab->IsUnlocked() && s.PressTab(3)) {
    std::printf("Events page: shown\n");
    if (EventsPanelController* events = EventsPanelController::Instance()) {
      std::string cards;
      for (const EventsButton::View& card : events->GetView().Cards)
        cards += fmt::format("{}{} {}", cards.empty() ? "" : ", ", card.Header,
                             card.IsOpen ? "open" : fmt::format("locked ({} trophies)", card.ReqTrophy));
      std::printf("Event cards: %s\n", cards.empty() ? "none" : cards.c_str());
    }
    // Back to Home before the mode choice opens, so the panel is opened from the same page whether
    // or not the events page was visited.
    s.PressTab(BottomBarControl::HomeIndex);
  } else {
    std::printf("Events page: the tab is locked until %d trophies\n", tab->UnlockTrophyAmount());
  }
  // The mode choice, through its panel's buttons: Co-op once it is open, unless --mode names one.
  StepResult opened = OpenPanel(ChangeMode::UIStateName);
  if (opened.Outcome != StepResult::Kind::Done) return opened;
  ChangeMode* choice = ChangeMode::Instance();
  if (!choice || !choice->GetView().IsOpen) return StepResult::Failed("the mode choice did not open");
  std::string buttons;
  // Builds one list in button order, for example "A ready (selected), B locked (50 trophies), C
  // coming soon".
  for (const ChangeMode::ButtonView& b : choice->GetView().Buttons)
    buttons +=
        fmt::format("{}{} {}{}", buttons.empty() ? "" : ", ", b.Name,
                    b.State == ChangeMode::ModeButtonState::Ready    ? "ready"
                    : b.State == ChangeMode::ModeButtonState::Locked ? fmt::format("locked ({} trophies)", b.MinTrophy)
                                                                     : "coming soon",
                    b.Selected ? " (selected)" : "");
  std::printf("Mode choice: %s\n", buttons.c_str());
  const Enums::GameMode wanted = s.Options().Mode.value_or(Enums::GameMode::Coop);
  const auto& list = choice->GetView().Buttons;
  // Only a ready button is pressed; if the wanted mode is locked or not offered, the present mode
  // stays. The position in the view's list is also the button's index, and the loop stops right
  // after the press because the view may then have changed.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Mode == wanted && list[i].State == ChangeMode::ModeButtonState::Ready) {
      std::printf("Mode choice: %s pressed\n", list[i].Name.c_str());
      choice->ModeButton(static_cast<int>(i))->Click();
      break;
    }
  // Still open when no button was pressed, so it is closed here in order not to cover the menu.
  if (choice->GetView().IsOpen) choice->Close(nullptr);
  // Prints the mode actually selected, which can differ from the wanted one.
  std::printf("Mode: %s, the home label reads \"%s\"\n", engine::EnumToString(choice->GetView().Selected).c_str(),
              choice->GetView().Label.c_str());
  return StepResult::Done();
}

// Null plays from the ordinary play button, and a given button is treated as highlighted, so its
// play outcome is followed as well.
StepResult PlayMatch(AppSession& s, GromButton* play) { return PlayOnce(s, play, play != nullptr); }

StepResult Bounty(AppSession& s) {
  if (!s.Options().Play) return StepResult::Skipped("--no-play");
  if (!AppSession::MenuSettled()) return StepResult::Stalled("the main menu is not up");
  auto* home = engine::FindObjectOfType<HomePanelController>();
  GromButton* button = home ? home->GetParts().BountyButton : nullptr;
  if (!button) return StepResult::Failed("the home page has no bounty-hunt button");
  // Without the highlighted flag, the press is judged by Click() alone and no offer or wheel is
  // expected.
  StepResult r = PlayOnce(s, button);
  if (r.Outcome != StepResult::Kind::Done) return r;
  const std::string mismatch = s.CompareCounters();
  if (!mismatch.empty()) return StepResult::Failed("counter: " + mismatch);
  return StepResult::Done();
}

// Each match must bring the counters on screen and in the service into agreement before the next
// one starts, so a mismatch is reported for the match that caused it. The count starts from the
// matches already played: with 3 asked for and 1 played, two more follow.
StepResult Play(AppSession& s) {
  if (!s.Options().Play) return StepResult::Skipped("--no-play");
  // Matches an earlier step played (the new player's tutorial) count.
  for (int i = s.MatchesPlayed; i < s.Options().Matches; ++i) {
    StepResult r = PlayOnce(s);
    if (r.Outcome != StepResult::Kind::Done) return r;
    const std::string mismatch = s.CompareCounters();
    if (!mismatch.empty()) return StepResult::Failed("counter: " + mismatch);
  }
  return StepResult::Done();
}

// Changes the name through the input field, waits for the save, reads the record back from the
// service and compares it with the name shown. The new name stays; the old one is not restored.
StepResult Profile(AppSession& s) {
  StepResult opened = OpenPanel(::Profile::UIStateName);
  if (opened.Outcome != StepResult::Kind::Done) return opened;
  ::Profile* panel = engine::FindObjectOfType<::Profile>();
  if (!panel || !panel->GetView().IsOpen) return StepResult::Failed("the profile panel did not open");
  const ::Profile::View& v = panel->GetView();
  std::printf(
      "Profile: \"%s\"; highest trophies %s, heroes %s, co-op played %s, hunt wins %s, play time %s, most played "
      "\"%s\"\n",
      v.Name.c_str(), v.HighestTrophy.c_str(), v.UnlockedHunters.c_str(), v.CoopPlayed.c_str(),
      v.FirstPlaceHunt.c_str(), v.TotalPlayTime.c_str(), v.MostPlayedCharacter.c_str());
  // Typed as a player might: markup, a long tail.
  const std::string typed = "<b>Ranger</b> of the North";
  std::printf("Profile: typed \"%s\"\n", typed.c_str());
  panel->GetParts().NameInput->Submit(typed);
  CloudSaveController* hub = CloudSaveController::Instance();
  // The load below must not overtake the save, or it would return the old name.
  s.Pump([hub] { return hub->PendingSaveCount() == 0; }, s.Options().WaitSeconds);
  // Loaded from the service again, not taken from the records in memory, so the comparison shows
  // what was really stored.
  auto loading = cloud::CloudSave::Load({GromvarConstants::CloudDataConstants::CS_PlayerBasicData});
  s.Pump([&] { return loading.IsDone(); }, s.Options().WaitSeconds);
  // Stays like this when the load did not finish, the record is missing or it cannot be parsed,
  // and the comparison below then fails.
  std::string stored = "(unreadable)";
  if (loading.IsDone() && loading.Result().Has(GromvarConstants::CloudDataConstants::CS_PlayerBasicData))
    if (auto basic =
            engine::json::Parse(loading.Result().Data.at(GromvarConstants::CloudDataConstants::CS_PlayerBasicData)))
      stored = basic->value("PlayerName", "");
  std::printf("Profile: the name reads \"%s\", the service holds \"%s\"\n", panel->GetView().Name.c_str(),
              stored.c_str());
  // Closed before the comparison, so the panel does not stay open when the step fails. The shown
  // name is compared with the stored one and not with the typed text, which the panel may have
  // changed.
  panel->GetParts().Close->Click();
  if (stored != panel->GetView().Name)
    return StepResult::Failed("profile: the name shown is not the name the service holds");
  return StepResult::Done();
}
// The class of the same name is written ::Settings throughout, because inside this namespace the
// plain name means this function.
StepResult Settings(AppSession& s) {
  StepResult opened = OpenPanel(::Settings::UIStateName);
  if (opened.Outcome != StepResult::Kind::Done) return opened;
  ::Settings* panel = ::Settings::Instance();
  if (!panel || !panel->GetView().IsOpen) return StepResult::Failed("the settings panel did not open");
  const auto print = [panel](const char* when) {
    // A switch value of true means off, so the words are the reverse of the flags. The order is
    // music, effects, vibration, battery saving.
    const ::Settings::View& v = panel->GetView();
    std::printf("Settings (%s): music %s, effects %s, vibration %s, battery saving %s, %d fps, language %d\n", when,
                v.Switches[0] ? "off" : "on", v.Switches[1] ? "off" : "on", v.Switches[2] ? "off" : "on",
                v.Switches[3] ? "off" : "on", v.FrameRate, v.Language);
  };
  print("opened");
  // Each switch twice: back where it was.
  for (GromButton* button : panel->GetParts().SwitchButtons) button->Click();
  print("every switch pressed");
  s.RunGame([] { return false; }, 1);  // the switches' press effects end
  for (GromButton* button : panel->GetParts().SwitchButtons) button->Click();
  print("pressed again");
  panel->GetParts().Support->Click();
  panel->GetParts().Rate->Click();
  std::string openedLinks;
  // The list is not cleared in this step, so it can also hold links opened earlier in the session.
  for (const std::string& link : sdk::UrlOpener::Opened()) openedLinks += (openedLinks.empty() ? "" : ", ") + link;
  std::printf("Settings: links opened: %s\n", openedLinks.empty() ? "none" : openedLinks.c_str());
  panel->GetParts().Home->Click();
  s.Pump([] { return true; }, 1);
  if (panel->GetView().IsOpen) return StepResult::Failed("settings: home did not close the panel in the menu");
  return StepResult::Done();
}
StepResult Rating(AppSession& s) {
  // The dialog twice, as a player who first gives three stars and then five.
  for (int star : {2, 4}) {
    // The loop values are star positions from zero: 2 gives three stars and 4 gives five. The
    // panel is opened anew in each round, which is why it must have closed in the one before.
    StepResult opened = OpenPanel(RateUs::UIStateName);
    if (opened.Outcome != StepResult::Kind::Done) return opened;
    RateUs* dialog = RateUs::Instance();
    if (!dialog || !dialog->GetView().IsOpen) return StepResult::Failed("the rating dialog did not open");
    // Cleared before the press, so that a link found afterwards belongs to this round.
    sdk::UrlOpener::Reset();
    dialog->GetParts().Stars[static_cast<size_t>(star)]->Click();
    s.Pump([dialog] { return !dialog->GetView().Animating; }, 2);
    dialog->GetParts().Rate->Click();
    // Separates two cases in which no link was opened: the rating asked for the store page but no
    // address is set, or the rating does not lead to the store at all.
    const bool asked = RateUs::OpensStorePage(dialog->GetView().ActiveStar);
    const std::string store = !sdk::UrlOpener::Opened().empty() ? "opened " + sdk::UrlOpener::Opened().back()
                              : asked ? "the store page asked for, but no address is set (setting app.store_url)"
                                      : "no store page";
    std::printf("Rating: %d stars, rate pressed: %s; the dialog %s\n", dialog->GetView().ActiveStar + 1, store.c_str(),
                dialog->GetView().IsOpen ? "stays open" : "closed");
    if (dialog->GetView().IsOpen) return StepResult::Failed("rating: the rate button did not close the dialog");
    s.Pump([] { return false; }, 0.5);
    if (::Settings* settings = ::Settings::Instance(); settings && settings->GetView().IsOpen) settings->Close(nullptr);
  }
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Home);
  return StepResult::Done();
}
// Waits for the scores of this visit to be answered, then goes through the tabs and side views of
// the leaderboard and prints each. Empty boards are printed as zero rows and are not a failure.
StepResult Boards(AppSession& s) {
  OrbelFabManager* backend = OrbelFabManager::Instance();
  if (!backend || !backend->IsInited) return StepResult::Skipped("the backend is not signed in: the boards stay empty");
  // The visit's scores go first (the service signs them); then the panel fetches the all-time and cash
  // boards again, and the first opening shows the all-time one.
  const auto posted = [backend] {
    const LeaderboardScoreFlow* flow = LeaderboardScoreFlow::Instance();
    const TrophyLeaderboardPanelController* trophies = TrophyLeaderboardPanelController::Instance();
    // A missing flow or trophy panel counts as having nothing to send. All three sources must be
    // idle, since each can still have a score on its way.
    return (!flow || !flow->Posting()) && (!trophies || !trophies->GetView().Posting) && backend->PostsOut == 0;
  };
  if (!s.Pump(posted, s.Options().WaitSeconds)) return StepResult::Stalled("the leaderboard scores were not answered");
  // A board that does not arrive in time does not stop the step; the return value is left unused
  // and the panel shows what it has.
  s.Pump([backend] { return backend->AllTimeResponse && backend->CashResponse; }, s.Options().WaitSeconds);
  s.Pump([] { return false; }, 0.5);
  StepResult opened = OpenPanel(LeaderboardManager::UIStateName);
  if (opened.Outcome != StepResult::Kind::Done) return opened;
  LeaderboardManager* panel = LeaderboardManager::Instance();
  if (!panel || !panel->GetView().IsOpen) return StepResult::Failed("the leaderboard panel did not open");
  // Indexed by the panel's tab numbers, so the order here must follow its tab constants.
  const char* const tabNames[] = {"season", "all-time", "cash"};
  const auto print = [panel](const std::string& what) {
    const LeaderboardManager::View& v = panel->GetView();
    std::printf("Leaderboard (%s): %zu rows%s\n", what.c_str(), v.Rows.size(), v.Rows.empty() ? "" : ":");
    for (const LeaderboardManager::RowView& row : v.Rows)
      std::printf("  %s. %s %s%s\n", row.Rank.c_str(), row.Name.c_str(), row.Score.c_str(),
                  row.IsOwner ? " (you)" : "");
  };
  const auto settled = [panel] { return panel->GetView().CanPress; };
  print(tabNames[panel->GetView().ActiveTab]);
  // Cash first and season last, because the reward bands read after the loop belong to the season
  // tab. Each press waits until the panel takes presses again.
  for (int tab : {LeaderboardManager::CashTab, LeaderboardManager::SeasonTab}) {
    s.Pump(settled, 2);
    // Both parts are needed: the button has to accept the press and the panel has to have changed
    // to that tab.
    if (!panel->GetParts().Tabs[static_cast<size_t>(tab)]->Click() || panel->GetView().ActiveTab != tab)
      return StepResult::Failed(fmt::format("the leaderboard's {} tab did not take the press", tabNames[tab]));
    print(tabNames[tab]);
  }
  // The season tab's side view: the reward bands.
  s.Pump(settled, 2);
  panel->GetParts().ChangeButton->Click();
  std::string bands;
  for (const LeaderboardManager::BandView& band : panel->GetView().Bands)
    bands += fmt::format("{}{}: {}", bands.empty() ? "" : ", ", band.Rank, band.Value);
  std::printf("Leaderboard: seasonal rewards %s\n", bands.empty() ? "none" : bands.c_str());
  // Leaves the side view before the next tab is pressed, so that the change button below opens the
  // all-time tab's side view from its main list.
  panel->GetParts().BackButton->Click();
  // The all-time tab's side view: one hero's board.
  panel->GetParts().Tabs[LeaderboardManager::AllTimeTab]->Click();
  s.Pump(settled, 2);
  panel->GetParts().ChangeButton->Click();
  if (GromButton* hero = panel->HeroButton(0)) {
    // Copied before the click, since the view's hero list may change with it. Button 0 and the
    // first entry in the list stand for the same hero.
    const std::string name = panel->GetView().Heroes.front().Name;
    hero->Click();
    // This wait gets the full limit and not 2 seconds, because the hero's board has to be fetched.
    // Not getting it is a stall.
    if (!s.Pump(settled, s.Options().WaitSeconds)) return StepResult::Stalled("the hero board did not arrive");
    print("hero " + name);
  }
  panel->GetParts().CloseButton->Click();
  if (panel->GetView().IsOpen) return StepResult::Failed("the leaderboard's close button did not close it");
  // The trophy board has its own controller and does not depend on the panel just closed; without
  // the controller its rows are left out and the step still succeeds.
  if (const TrophyLeaderboardPanelController* trophies = TrophyLeaderboardPanelController::Instance()) {
    const auto& rows = trophies->GetView().Rows;
    std::printf("Trophy board: %zu rows%s\n", rows.size(), rows.empty() ? "" : ":");
    for (const TrophyLeaderboardPanelController::RowView& row : rows)
      std::printf("  %s. %s %s%s\n", row.Rank.c_str(), row.Name.c_str(), row.Score.c_str(),
                  row.IsOwner ? " (you)" : "");
  }
  return StepResult::Done();
}

}  // namespace MenuSteps
