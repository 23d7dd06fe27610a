// `game start` launches the app as a player would: the first scene "Initialize" runs the start-up
// chain (connectivity, cloud services, remote configuration, the version check, sign-in, the records)
// into "MainMenu"; it prints each stage, the main menu's state, then presses play, plays the match
// through the match flow with the autopilot and comes back to "MainMenu".
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "devtools/EnemyTestManager.h"
#include "frontend/AppStartup.h"
#include "frontend/BottomBarControl.h"
#include "frontend/BottomBarTab.h"
#include "frontend/ForceUpdateController.h"
#include "frontend/GromButton.h"
#include "frontend/InitializeManager.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/Autopilot.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/SceneChangeController.h"
#include "match/TimeManager.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "progression/GromWheel.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudServicesManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {

// AsStored takes precedence over Played: with it, the records are not touched. Mode, OfflineFor
// and AppVersion change something only when typed; left empty, the stored mode, the device's
// network and the app's own version stand.
struct Options {
  BootSpec Boot;
  bool AsStored = false;  // the records as they are (a new player goes into the intro tutorial)
  int Played = 5;         // matches finished, in total and in each mode, unless the records hold more
  bool Play = true;
  std::optional<Enums::GameMode> Mode;
  std::optional<double> OfflineFor;  // seconds without a network at launch; negative: for good
  std::optional<std::string> AppVersion;
  double WaitSeconds = 30;  // wall seconds the chain may take
  double MaxSeconds = 200;  // match seconds when the mode's clock does not end the match
};

// Each handler writes into o by reference, so o has to outlive the parsing. Of the handlers here
// only --mode can reject its value; the others store what they get and return an empty text.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Text("--mode", "NAME",
         "the mode play starts: Hunt, Coop, SurvivorIO, BounterHunter, ... (default: the\nplayer's stored choice)",
         [&o](const std::string& v) {
           // An unknown name leaves Mode empty, and the next line turns that into the error text,
           // so a mistyped mode does not quietly start the stored one.
           o.Mode = engine::EnumFromString<Enums::GameMode>(v);
           return o.Mode ? std::string() : "unknown mode \"" + v + "\"";
         })
      .Flag("--no-play", "stop in the main menu", [&o] { o.Play = false; })
      .Int("--played", "N",
           "a returning player: the intro tutorial done and at least N matches finished in\ntotal and in each mode, "
           "written when the records load (default 5)",
           [&o](int n) {
             // Counts are only ever raised to n. With 0 the stored numbers stay as they are, but
             // the intro tutorial is still marked as done; keeping that too takes --as-stored.
             o.Played = n;
             return "";
           })
      .Flag("--as-stored",
            "the records as they are: a player who has not played the intro tutorial goes\ninto it, a mode's first "
            "match is its in-match tutorial",
            [&o] { o.AsStored = true; })
      .Flag("--offline", "the device has no network at launch, and none comes back", [&o] { o.OfflineFor = -1; })
      .Number("--offline-for", "S", "the device has no network for the first S seconds",
              [&o](double v) {
                o.OfflineFor = v;
                return "";
              })
      .Text("--app-version", "V", "the app's version (a version below the remote minimum stops at the update panel)",
            [&o](const std::string& v) {
              o.AppVersion = v;
              return "";
            })
      .Number("--wait-seconds", "S", "how long the start-up chain may take (default 30)",
              [&o](double v) {
                o.WaitSeconds = v;
                return "";
              })
      .Number("--max-seconds", "S", "match seconds to run when the mode's clock does not end it (default 200)",
              [&o](double v) {
                o.MaxSeconds = v;
                return "";
              });
  t.DataDir(o.Boot.DataDir).Seed(o.Boot.Seed).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("start", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

std::string SceneName() { return engine::SceneManager::GetActiveScene().Name; }

// The stages as a player's device goes through them, printed when they happen.
void WatchStages(const Options& o, engine::Subscriptions& subs) {
  // Every subscription is added to the caller's subs and lasts as long as that object. One handler
  // below keeps a reference to o, so o must live longer than subs, as it does in RunStart.
  subs += engine::SceneManager::ActiveSceneChanged.Subscribe(
      [](engine::Scene, engine::Scene next) { std::printf("Scene \"%s\"\n", next.Name.c_str()); });
  // The panel is mentioned only on a loss and only if it is really up, so the line tells a mere
  // drop from one that the player sees.
  subs += InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe([](bool available) {
    InternetConnectionManager* watcher = InternetConnectionManager::Instance();
    std::printf("Connectivity: %s%s\n", available ? "connection available" : "connection lost",
                !available && watcher && watcher->IsPanelActive() ? " (the no-internet panel is shown)" : "");
  });
  subs += CloudServicesManager::OnCloudServicesInitialized.Subscribe([] {
    InitializeManager* init = InitializeManager::Instance();
    std::printf("Cloud services: initialised (environment \"%s\")\n", init ? init->EnvName().c_str() : "?");
  });
  subs += RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe([] {
    const RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    std::printf("Remote configuration: fetched and parsed (active season %d)\n",
                remote ? remote->GetActiveSeasonId() : 0);
  });
  // The line can say "up to date" because this event is heard only once the chain has passed the
  // version check. An app below the minimum never gets here and is reported by WhereItStopped
  // instead.
  subs += CloudServicesManager::OnCloudServicesReady.Subscribe([] {
    ForceUpdateController* update = ForceUpdateController::Instance();
    std::printf("Version check: app %s, minimum %s: up to date\n", engine::Application::Version().c_str(),
                update ? update->MinVersion().c_str() : "?");
  });
  subs += CloudAuthManager::OnCloudAuthenticated.Subscribe([](const cloud::PlayerInfo& info) {
    std::printf("Signed in: player %s (%s)\n", info.Id.c_str(),
                info.GoogleUserId().empty() ? "guest" : "Google account");
  });
  // Heard before the chain's own handler: the player is set up as the options say.
  subs += CloudSaveController::OnCloudSaveDataLoaded.Subscribe([&o] {
    // The size of the load result tells a new player from a returning one: no stored records means
    // that the defaults are in use. It is read before the changes below, so it describes what was
    // really loaded.
    CloudSaveController* hub = CloudSaveController::Instance();
    const size_t stored = hub ? hub->CloudDataResults.size() : 0;
    if (stored == 0)
      std::printf("Records loaded: none stored yet, a new player starts from the defaults\n");
    else
      std::printf("Records loaded: %zu stored records\n", stored);
    // Leaves the records untouched when asked to, and also when either controller is absent, since
    // the two are changed and saved together.
    if (o.AsStored || !hub || !hub->PlayerBasicDataController || !hub->PlayerStatsController) return;
    PlayerBasicData& basic = hub->PlayerBasicDataController->BasicData.Data;
    // The tutorial data is optional in the record, so a player without it starts from default
    // flags. The copy is changed and written back whole, which keeps its other flags.
    PlayerTutorialProgressData flags = basic.TutorialProgressData.value_or(PlayerTutorialProgressData{});
    // Worked out before the values are overwritten; after the raise below, the comparison could no
    // longer tell whether anything was new.
    bool changed = !flags.IsGamePlayCompleted || basic.TotalPlayedMatch < o.Played;
    flags.IsGamePlayCompleted = true;
    basic.TutorialProgressData = flags;
    basic.TotalPlayedMatch = std::max(basic.TotalPlayedMatch, o.Played);
    // Each mode keeps its own count, and a mode's first match is its in-match tutorial, so the
    // total alone would not be enough to skip it.
    for (Enums::GameMode mode :
         {Enums::GameMode::Hunt, Enums::GameMode::Coop, Enums::GameMode::SurvivorIO, Enums::GameMode::BounterHunter}) {
      // A reference into the record, so the raise below changes it in place. With Played at 5, a
      // stored 7 stays 7 and a stored 2 becomes 5; only the second sets changed.
      int& play = hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(mode)).Play;
      changed = changed || play < o.Played;
      play = std::max(play, o.Played);
    }
    // Records that already meet the options are not saved again, so a second run with the same
    // data directory writes nothing here.
    if (!changed) return;
    hub->PlayerBasicDataController->SavePlayerBasicData();
    hub->PlayerStatsController->SavePlayerStatsData();
    std::printf(
        "Player: returning, the intro tutorial done, at least %d matches finished (--as-stored keeps the "
        "records as they are)\n",
        o.Played);
  });
  subs += SimulatedLoadingBar::OnLoadingBarCompleted.Subscribe([] { std::printf("Loading bar: completed\n"); });
}

// Used after start-up and again after the match, so the two printouts can be compared for what the
// match changed. Without a menu or a bottom bar it prints a single line and stops.
void PrintMainMenu(const char* when) {
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  BottomBarControl* bar = BottomBarControl::Instance();
  if (!menu || !bar) return (void)std::printf("Main menu (%s): not built\n", when);
  std::printf("Main menu (%s): UI state %s, bottom-bar page %s (tab %d)\n", when,
              engine::EnumToString(menu->UIState()).c_str(), engine::EnumToString(bar->CurrentMenuState()).c_str(),
              bar->ActiveIndex());
  std::string tabs;
  // Tabs that do not exist are skipped, so the list may be shorter than TabCount.
  for (int i = 0; i < BottomBarControl::TabCount; ++i)
    if (BottomBarTab* tab = bar->Tab(i))
      tabs += fmt::format("{}{} {} ({} trophies)", tabs.empty() ? "" : ", ", engine::EnumToString(tab->MenuState()),
                          tab->IsUnlocked() ? "open" : "locked", tab->UnlockTrophyAmount());
  std::printf("  Tabs: %s\n", tabs.c_str());
  CloudSaveController* hub = CloudSaveController::Instance();
  if (PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr)
    std::printf("  Counters: Gold %.0f, Diamond %.0f, Trophy %.0f, USD %.4f\n",
                bank->GetBankData(Enums::RewardType::Gold), bank->GetBankData(Enums::RewardType::Diamond),
                bank->GetBankData(Enums::RewardType::Trophy), bank->GetBankData(Enums::RewardType::USD));
  MainApp* app = MainApp::Instance();
  std::printf("  Selected mode: %s; %d matches played\n",
              app ? engine::EnumToString(app->CurrentGameMode()).c_str() : "?",
              PlayerPrefsManager::TotalPlayedMatchCount());
}

// The scene's name alone is not enough, as the menu becomes active before it is usable. The bottom
// bar must be ready with a page selected and the loading screen gone; a loading bar that does not
// exist counts as gone. Both the start-up and the return from the match wait on this.
bool MenuSettled() {
  BottomBarControl* bar = BottomBarControl::Instance();
  SimulatedLoadingBar* loading = SimulatedLoadingBar::Instance();
  return SceneName() == "MainMenu" && bar && bar->IsReady() && bar->ActiveIndex() >= 0 &&
         !(loading && loading->IsScreenShown());
}

// Why the chain did not reach the main menu, from what is on screen.
std::string WhereItStopped() {
  // The checks follow the order of the start-up chain and the first failure wins. A broken early
  // stage leaves the later ones unfinished too, so moving a check up would blame a consequence
  // instead of the cause.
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
  // All the earlier stages have passed by now, so what remains is the switch of scenes itself.
  return "the scene change: \"" + SceneName() + "\" is still active";
}

// The player's part of the pre-match wheel: spin, wait for the result, claim.
void PlayTheWheel() {
  // Returning early is normal here: without an open wheel there is nothing to spin, and the caller
  // goes on to wait for the match.
  GromWheel* wheel = GromWheel::Instance();
  if (!wheel || !wheel->IsPanelActive()) return;
  wheel->SpinButtonPressed();
  // The spin ends in one of two ways, with a result to claim or with a wheel that can only be
  // closed, so both must end the wait.
  GameApp::Pump([wheel] { return wheel->HasResult() || wheel->CanOnlyClose(); }, 15);
  if (wheel->CanOnlyClose()) {
    std::printf("Grom wheel: %s\n", wheel->State().Warning.c_str());
    wheel->Close();
  } else {
    wheel->ClaimButtonPressed();
  }
}

// Plays one match from a settled menu and returns the exit code: 0 when the player is back in the
// menu or the hero offer took the turn, 1 when the match did not start or the menu did not come
// back.
int PlayFromMenu(const Options& o) {
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  GromButton* play = menu ? menu->PlayButton() : nullptr;
  MainApp* app = MainApp::Instance();
  if (!play || !app) return std::printf("Play: the main menu has no play button\n"), 1;
  // Set before the click, because the press starts whatever mode the app holds at that moment.
  // Without --mode this is the player's stored choice.
  if (o.Mode) app->SetCurrentGameMode(*o.Mode);
  // The handlers below write these flags by reference. They are declared before subs, so the
  // subscriptions are dropped first when the function returns and no handler can reach a dead
  // flag.
  bool started = false, ended = false, leftMenu = false;
  engine::Subscriptions subs;
  // Needed to recognise a failed start. The active scene is "MainMenu" before the hand-over as
  // well, so being there without a runner means a return only once the menu has been left.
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

  std::printf("Play: pressed in %s\n", engine::EnumToString(app->CurrentGameMode()).c_str());
  play->Click();
  // LastPlayOutcome is read straight after the click that sets it. Offline and HeroOffer end the
  // command here, as no match will follow; the remaining outcomes go on to wait for the start.
  switch (GromButton::LastPlayOutcome) {
    case GromButton::PlayOutcome::Offline:
      std::printf("Play: the device has no network; the button shakes and the menu stays\n");
      return 1;
    case GromButton::PlayOutcome::HeroOffer:
      std::printf("Play: the hero offer takes the turn; nothing else starts the match\n");
      return 0;
    case GromButton::PlayOutcome::GromWheel:
      std::printf("Play: the Grom wheel opens first\n");
      PlayTheWheel();
      break;
    case GromButton::PlayOutcome::Started:
      std::printf("Play: into the hand-over scene\n");
      break;
    case GromButton::PlayOutcome::None:
      break;
  }
  // The hand-over starts the runner; the wait panel starts the match once the heroes are in.
  engine::Engine::RunUntil(
      [&] { return started || (leftMenu && app->NetworkRunner() == nullptr && SceneName() == "MainMenu"); }, 60);
  // The wait above ends when the match starts, when the player falls back to the menu without a
  // runner, or at its limit of 60. Only the first sets started; the others are told apart here by
  // whether the mode handed over to its tutorial.
  if (!started) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->IsTutorialGame(true))
      std::printf("Match: the mode's first match hands its start to the in-match tutorial (`game match` plays it)\n");
    else
      std::printf("Match: did not start; now in \"%s\"\n", SceneName().c_str());
    return 1;
  }
  // The autopilot is added only once the match is running, and only if there is none yet, so two
  // of them never steer the same hero.
  if (!Autopilot::Instance()) Autopilot::CreateDefault();
  // Running out of MaxSeconds is not an error in itself: ended stays false, the match is reported
  // as stopped, and the command still goes home through the steps below.
  engine::Engine::RunUntil([&] { return ended; }, o.MaxSeconds);
  GameManager* gm = GameManager::Instance();
  // The clock is asked for its remaining time only while it is spawned; otherwise the whole line
  // is left out, together with the verdict on the match.
  if (TimeManager* clock = TimeManager::Instance(); clock && clock->IsSpawned())
    std::printf("Match: %s, %d s left on the clock\n", ended ? "over" : "stopped (no end in time)",
                clock->RemainingGameTime());
  if (gm) {
    // The result panel pays the match's dollars once, then the home button.
    gm->RewardPlayerUSD();
    std::printf("Home button\n");
    gm->DisconnectPlayer();
  }
  // DisconnectPlayer only begins the way back, so the menu has to settle again before its state
  // can be printed. This wait uses WaitSeconds, the same limit as the start-up, and not the
  // match's MaxSeconds.
  if (!GameApp::Pump(MenuSettled, o.WaitSeconds))
    return std::printf("Back: \"MainMenu\" did not settle; now in \"%s\"\n", SceneName().c_str()), 1;
  PrintMainMenu("after the match");
  return 0;
}

// The order matters throughout: version, boot, network state, watchers, then the first scene. Each
// has to be in place before the chain that depends on it begins. Returns 2 for unusable options,
// otherwise 1 on a failure and 0 on success.
int RunStart(const std::vector<std::string>& args) {
  std::optional<Options> parsed = Parse(args);
  if (!parsed) return 2;
  const Options o = *parsed;
  // Applied before the boot, so that every later reader, the version check included, sees the
  // requested version and not the built-in one.
  if (o.AppVersion) engine::Application::SetVersion(*o.AppVersion);
  // The start-up chain itself runs below, as the first scene runs it: the boot stops at the content.
  BootSpec boot = o.Boot;
  boot.Until = BootSpec::Stage::Content;
  std::string error;
  if (!GameApp::Boot(boot, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  // The network is cut before the first scene exists, so the chain finds no connection from its
  // very first check. A negative OfflineFor passes through here as well and is never undone below.
  if (o.OfflineFor) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::printf("Start: app %s, data directory %s\n", engine::Application::Version().c_str(),
              engine::Application::DataPath().string().c_str());
  engine::Subscriptions subs;
  // The watchers are attached before the first scene is created; later ones could miss the stages
  // that it sets off at once.
  WatchStages(o, subs);
  InitializeManager* init = AppStartup::CreateFirstScene();
  EnemyTestManager::InstallSceneBuilder();
  std::printf("First scene \"%s\": environment \"%s\", %d fps, screen %dx%d\n", SceneName().c_str(),
              init->EnvName().c_str(), engine::Application::TargetFrameRate(), engine::Screen::Width(),
              engine::Screen::Height());
  // Only zero or more brings the network back. --offline stores -1, so it skips this block, and
  // the wait below ends at its limit with the connectivity reported as the reason.
  if (o.OfflineFor && *o.OfflineFor >= 0) {
    // The condition never holds, so the app runs for the whole offline period, during which the
    // start-up chain can react to the missing network.
    GameApp::Pump([] { return false; }, *o.OfflineFor);
    std::printf("Device: the network is back after %g s\n", *o.OfflineFor);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // Stops at the settled menu or in a match scene, because a player whose intro tutorial is open
  // is sent past the menu. Without the two scene names, such a run would wait for its full time
  // and be reported as stopped.
  const bool inMenu = GameApp::Pump(
      [] {
        const std::string scene = SceneName();
        return MenuSettled() || scene == "Transition" || scene == "GameScene";
      },
      o.WaitSeconds);
  int code = 0;
  if (!inMenu) {
    std::printf("Start-up stopped at %s\n", WhereItStopped().c_str());
    code = 1;
  } else if (SceneName() != "MainMenu") {
    // This counts as a successful start, so the code stays 0; the match itself is not played here.
    std::printf("Start-up: the intro tutorial is not done: into its match (`game match --new-player` plays it)\n");
  } else {
    PrintMainMenu("after start-up");
    if (o.Play) code = PlayFromMenu(o);
  }
  std::printf("Connection losses in this run: %d\n", init->ConnectionLostCount());
  // Pushes out the buffered lines before the teardown, so the report is complete even if the
  // shutdown prints elsewhere or ends abruptly.
  std::fflush(stdout);
  GameApp::Shutdown();
  return code;
}

}  // namespace

GAME_COMMAND("start", (UsageOf<Options, Table>), RunStart);
