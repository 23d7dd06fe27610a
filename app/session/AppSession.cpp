/*
 * Runs one scripted session of the app: it boots to the content stage, starts local servers,
 * builds the first scene and then works through the given steps. The steps drive the app through
 * the helpers here, which wait, press tabs, print the menu and compare its counters with the
 * service's records. Options are applied at fixed points: version and environment before the boot,
 * the network schedule before the first scene, the player's records when they finish loading. The
 * first step that is neither done nor skipped ends the session, and its outcome decides the exit
 * code.
 */
#include "app/session/AppSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include <fmt/format.h>

#include "GameCommand.h"
#include "app/session/LocalServers.h"
#include "app/session/SessionSteps.h"
#include "devtools/EnemyTestManager.h"
#include "frontend/AppStartup.h"
#include "frontend/BankDataText.h"
#include "frontend/BottomBarControl.h"
#include "frontend/BottomBarTab.h"
#include "frontend/BuildDisplayer.h"
#include "frontend/GromButton.h"
#include "frontend/HomePanelController.h"
#include "frontend/InitializeManager.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/MenuScenes.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "progression/GameEnergyController.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerBankData.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"

using GromvarConstants::CloudDataConstants;

namespace {

// The device's network as the options schedule it: gone at OfflineAt seconds after launch, back
// OfflineFor seconds later (never when negative). Checked every frame, whoever steps them.
class OfflineSchedule : public engine::Component {
 public:
  // Seconds after this component was made, which Run does just before the first scene.
  double At = 0;
  // Counted from At, not from the frame that noticed the loss. With At 5 and For 10 the network
  // goes at the first frame from 5 s and returns at the first from 15 s.
  double For = 0;

 protected:
  void Update() override {
    // Unscaled time, so a paused or slowed game does not shift the schedule.
    const double t = engine::Time::UnscaledTime() - _start;
    if (!_gone && t >= At) {
      _gone = true;
      engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
      std::printf("Device: the network is gone at %g s\n", t);
    }
    // A second if rather than an else: a long frame that passes both times still reports the loss
    // and then the return, in that order.
    if (_gone && !_back && For >= 0 && t >= At + For) {
      _back = true;
      engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
      std::printf("Device: the network is back after %g s\n", For);
    }
  }

 private:
  double _start = engine::Time::UnscaledTime();
  bool _gone = false;
  bool _back = false;
};

// A steady clock, so a change of the system time cannot distort a duration. The value has no
// meaning by itself; only differences do.
double WallNow() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The service's copy of the records, read through the cloud client as the app reads them.
struct ReadBack {
  // The other fields count only when this is true; otherwise Error says why.
  bool Ok = false;
  std::string Error;
  PlayerBankData Bank;
  double Usd = 0;
  PlayerStatsData Stats;
};

// Builds a fresh result, so records parsed before a failure are not passed on half filled.
ReadBack Unreadable(std::string why) {
  ReadBack out;
  out.Error = std::move(why);
  return out;
}

ReadBack ReadFromService() {
  ReadBack out;
  auto loading = cloud::CloudSave::Load({CloudDataConstants::CS_PlayerBankData, CloudDataConstants::CS_PlayerUSDData,
                                         CloudDataConstants::CS_PlayerStatsData});
  // The frames must be pumped while waiting, or the answer would not be taken in. The limit is 15
  // wall seconds.
  if (!GameApp::Pump([&] { return loading.IsDone(); }, 15)) return Unreadable("no answer from the service in 15 s");
  const cloud::CloudSaveResult& r = loading.Result();
  if (!r.Ok) return Unreadable(r.Error);
  out.Ok = true;
  try {
    // A record the service does not hold leaves the field at its default, so a player without a
    // bank record is compared as that default.
    if (r.Has(CloudDataConstants::CS_PlayerBankData))
      if (auto bank = RecordJson::FromJson<PlayerBankData>(
              engine::Json::parse(r.Data.at(CloudDataConstants::CS_PlayerBankData)),
              CloudDataConstants::CS_PlayerBankData))
        out.Bank = *bank;
    if (r.Has(CloudDataConstants::CS_PlayerUSDData))
      out.Usd = engine::Json::parse(r.Data.at(CloudDataConstants::CS_PlayerUSDData)).get<double>();
    if (r.Has(CloudDataConstants::CS_PlayerStatsData))
      if (auto stats = RecordJson::FromJson<PlayerStatsData>(
              engine::Json::parse(r.Data.at(CloudDataConstants::CS_PlayerStatsData)),
              CloudDataConstants::CS_PlayerStatsData))
        out.Stats = *stats;
  } catch (const std::exception& e) {
    // One unreadable record rejects the whole read-back, including those already parsed.
    return Unreadable(std::string("a record read back is not readable: ") + e.what());
  }
  return out;
}

// A text as the eye reads it: without its colour tags.
std::string Untagged(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return out;
}

// Takes the first counter found for the type. The text for a missing counter does not match a
// formatted amount, so CompareCounters reports it.
std::string CounterShown(Enums::RewardType type) {
  for (BankDataText* counter : engine::FindObjectsOfType<BankDataText>())
    if (counter->GetBankDataType() == type) return counter->ShownText();
  return "(no counter)";
}

// Called when the cloud records have loaded, before the start-up chain acts on them. Without
// NewPlayer or Returning it changes nothing.
void WritePlayer(const AppOptions& o) {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Both controllers are needed below; without them the records stay as loaded.
  if (!hub || !hub->PlayerBasicDataController || !hub->PlayerStatsController) return;
  if (o.NewPlayer) {
    PlayerSetup player;
    player.IntroCompleted = false;
    player.Played = 0;
    // Each mode's own count is cleared as well as the total, so no mode looks played.
    for (auto& [mode, plays] : player.ModePlays) plays = 0;
    player.Save = true;
    GameApp::SetUpPlayer(player);
    std::printf("Player: new, the intro tutorial not played, no match finished\n");
    return;
  }
  if (!o.Returning) return;
  PlayerBasicData& basic = hub->PlayerBasicDataController->BasicData.Data;
  // The progress data is optional; a player without it starts from default flags.
  PlayerTutorialProgressData flags = basic.TutorialProgressData.value_or(PlayerTutorialProgressData{});
  // Must be worked out before the assignments below, which would hide the difference.
  bool changed = !flags.IsGamePlayCompleted || basic.TotalPlayedMatch < *o.Returning;
  flags.IsGamePlayCompleted = true;
  basic.TutorialProgressData = flags;
  // Raises the total but never lowers it. With --played 3, a stored 5 stays 5 and a stored 1
  // becomes 3; the loop treats each mode the same way.
  basic.TotalPlayedMatch = std::max(basic.TotalPlayedMatch, *o.Returning);
  for (Enums::GameMode mode :
       {Enums::GameMode::Hunt, Enums::GameMode::Coop, Enums::GameMode::SurvivorIO, Enums::GameMode::BounterHunter}) {
    // A reference into the stats record, so the assignment below changes the record itself.
    int& play = hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(mode)).Play;
    changed = changed || play < *o.Returning;
    play = std::max(play, *o.Returning);
  }
  // Records that already meet the minimum are not saved again.
  if (!changed) return;
  hub->PlayerBasicDataController->SavePlayerBasicData();
  hub->PlayerStatsController->SavePlayerStatsData();
  std::printf(
      "Player: returning, the intro tutorial done, at least %d matches finished (--as-stored keeps the "
      "records as they are)\n",
      *o.Returning);
}

}  // namespace

// The callbacks write straight into o, so it must live until parsing is over. The player switches
// undo one another: --new-player clears Returning, --played clears NewPlayer and --as-stored
// clears both, so the one applied last wins.
void AppSession::DeclareOptions(OptionTable& t, AppOptions& o) {
  t.Text("--mode", "NAME",
         "the mode play starts: Hunt, Coop, SurvivorIO, BounterHunter, ... (default: the\nplayer's stored choice)",
         [&o](const std::string& v) {
           o.Mode = engine::EnumFromString<Enums::GameMode>(v);
           return o.Mode ? std::string() : "unknown mode \"" + v + "\"";
         })
      .Int("--matches", "N", "matches to play from the main menu (default 1)",
           [&o](int n) {
             o.Matches = n;
             return "";
           })
      .Flag("--no-play", "stop in the main menu", [&o] { o.Play = false; })
      .Flag("--new-player",
            "a new player: the intro tutorial not played, no match finished (written when\nthe records load)",
            [&o] {
              o.NewPlayer = true;
              o.Returning.reset();
            })
      .Int("--played", "N",
           "a returning player: the intro tutorial done and at least N matches finished in\ntotal and in each mode, "
           "written when the records load",
           [&o](int n) {
             o.Returning = n;
             o.NewPlayer = false;
             return "";
           })
      .Flag("--as-stored",
            "the records as they are: a player who has not played the intro tutorial goes\ninto it first",
            [&o] {
              o.Returning.reset();
              o.NewPlayer = false;
            })
      .Flag("--offline", "the device has no network at launch, and none comes back", [&o] { o.OfflineFor = -1; })
      .Number("--offline-at", "T", "the network goes T seconds after launch (with --offline-for; default 0)",
              [&o](double v) {
                // Has no effect alone: Run makes the schedule only when OfflineFor has a value,
                // from --offline-for or --offline.
                o.OfflineAt = v;
                return "";
              })
      .Number("--offline-for", "S", "the device has no network for S seconds",
              [&o](double v) {
                o.OfflineFor = v;
                return "";
              })
      .Text("--env", "NAME", "the cloud environment: production (default) or testing",
            [&o](const std::string& v) {
              // Other names are refused here, so a typing error does not start a session against
              // an unknown environment.
              if (v != "production" && v != "testing") return "--env takes production or testing, not \"" + v + "\"";
              o.Env = v;
              return std::string();
            })
      .Text("--app-version", "V", "the app's version (a version below the remote minimum stops at the update panel)",
            [&o](const std::string& v) {
              o.AppVersion = v;
              return "";
            })
      .Number("--wait-seconds", "S", "how long a stage may wait (wall seconds, default 30)",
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
}

std::string AppSession::SceneName() { return engine::SceneManager::GetActiveScene().Name; }

// True when the main menu can be used: its scene is active, the bottom bar is ready with a page
// chosen, and no loading screen covers it. A missing loading bar counts as not covering.
bool AppSession::MenuSettled() {
  BottomBarControl* bar = BottomBarControl::Instance();
  SimulatedLoadingBar* loading = SimulatedLoadingBar::Instance();
  return SceneName() == "MainMenu" && bar && bar->IsReady() && bar->ActiveIndex() >= 0 &&
         !(loading && loading->IsScreenShown());
}

// Waits by wall time, which suits answers from a service; RunGame below limits the wait by game
// time instead.
bool AppSession::Pump(const std::function<bool()>& done, double wallSeconds) {
  return GameApp::Pump(done, wallSeconds);
}

bool AppSession::RunGame(const std::function<bool()>& done, double gameSeconds) {
  return engine::Engine::RunUntil(done, gameSeconds);
}

// Presses the tab's button as a player would, then waits up to 5 wall seconds for the bar to
// settle on that page. False means there was no such tab or button, the click was refused, or the
// page did not come.
bool AppSession::PressTab(int index) {
  BottomBarControl* bar = BottomBarControl::Instance();
  BottomBarTab* tab = bar ? bar->Tab(index) : nullptr;
  GromButton* button = tab ? tab->TabButton() : nullptr;
  if (!button || !button->Click()) return false;
  return Pump([bar, index] { return bar->IsReady() && bar->ActiveIndex() == index; }, 5);
}

void AppSession::PrintMenu(const char* when) {
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  BottomBarControl* bar = BottomBarControl::Instance();
  // Casting to void lets a function without a result print and return in one statement.
  if (!menu || !bar) return (void)std::printf("Main menu (%s): not built\n", when);
  std::printf("Main menu (%s): UI state %s, bottom-bar page %s (tab %d)\n", when,
              engine::EnumToString(menu->UIState()).c_str(), engine::EnumToString(bar->CurrentMenuState()).c_str(),
              bar->ActiveIndex());
  if (auto* build = engine::FindObjectOfType<BuildDisplayer>()) {
    // A copy, so turning line breaks into spaces keeps the printout on one line without touching
    // the label on screen.
    std::string label = build->LabelText();
    for (char& c : label)
      if (c == '\n') c = ' ';
    // The temporary strings behind c_str() last until the end of this statement, so the call may
    // use them; storing the pointers for later would not work.
    std::printf("  Label: %s%s\n", label.c_str(),
                build->OnlineText().empty() ? "" : ("; " + build->OnlineText()).c_str());
  }
  std::string tabs;
  // An index without a tab is left out of the list.
  for (int i = 0; i < BottomBarControl::TabCount; ++i)
    if (BottomBarTab* tab = bar->Tab(i))
      tabs += fmt::format("{}{} {} ({} trophies)", tabs.empty() ? "" : ", ", engine::EnumToString(tab->MenuState()),
                          tab->IsUnlocked() ? "open" : "locked", tab->UnlockTrophyAmount());
  std::printf("  Tabs: %s\n", tabs.c_str());
  std::printf("  Shop badge: %s\n",
              bar->IsShopBadgeShown() && bar->ShopBadgeCount() ? bar->ShopBadgeCount()->GetText().c_str() : "hidden");
  std::string counters;
  for (Enums::RewardType type : MenuScenes::CounterTypes)
    counters += fmt::format("{}{} {}", counters.empty() ? "" : ", ", engine::EnumToString(type), CounterShown(type));
  std::printf("  Counters: %s\n", counters.c_str());
  // The energy text carries colour tags, which are stripped for the log. The time to the next unit
  // is added only while a countdown is shown.
  if (auto* energy = engine::FindObjectOfType<GameEnergyController>())
    std::printf("  Energy: %s%s\n",
                energy->CurrentEnergyText() ? Untagged(energy->CurrentEnergyText()->GetText()).c_str() : "?",
                energy->IsCountdownShown() && energy->RemainingTimeText()
                    ? (", next in " + energy->RemainingTimeText()->GetText()).c_str()
                    : "");
  if (auto* home = engine::FindObjectOfType<HomePanelController>())
    std::printf("  Piggy bank: bar %.0f wide, full badge %s; match multiplier x%d\n", home->GetView().PiggyFillWidth,
                home->GetView().PiggyBadgeShown ? "shown" : "hidden", PlayerPrefsManager::USDMultiply());
  if (auto* home = engine::FindObjectOfType<HomePanelController>()) {
    const HomePanelController::View& v = home->GetView();
    const auto shown = [](bool on) { return on ? "shown" : "hidden"; };
    std::printf("  Shortcuts: cash rally (badge %s%s), bounty hunt; welcome offer %s, no-ads %s, mega wheel %s\n",
                shown(v.CashRallyBadgeShown), v.CashRallyBadgeAnimating ? ", animating" : "",
                shown(v.WelcomeOfferShown), shown(v.NoAdsShown), shown(v.MegaWheelShown));
  }
  MainApp* app = MainApp::Instance();
  std::printf("  Selected mode: %s; %d matches played\n",
              app ? engine::EnumToString(app->CurrentGameMode()).c_str() : "?",
              PlayerPrefsManager::TotalPlayedMatchCount());
}

// Prints every counter beside the service's value and returns the first difference, or an empty
// text when all agree. It keeps going after a mismatch, so the printed line is complete.
std::string AppSession::CompareCounters() {
  ReadBack back = ReadFromService();
  if (!back.Ok) return "the service's records: " + back.Error;
  struct Row {
    Enums::RewardType Type;
    double Stored;
  };
  const Row rows[] = {{Enums::RewardType::Gold, static_cast<double>(back.Bank.PlayerGold)},
                      {Enums::RewardType::Diamond, static_cast<double>(back.Bank.PlayerDiamond)},
                      {Enums::RewardType::Trophy, static_cast<double>(back.Bank.PlayerTrophies)},
                      {Enums::RewardType::USD, back.Usd}};
  std::string printed;
  std::string mismatch;
  for (const Row& r : rows) {
    const std::string shown = CounterShown(r.Type);
    // The stored number goes through the counter's own formatting, so the comparison is between
    // texts. Amounts that format alike count as equal.
    const std::string stored = BankDataText::Format(r.Type, r.Stored);
    printed +=
        fmt::format("{}{} {} (service {})", printed.empty() ? "" : ", ", engine::EnumToString(r.Type), shown, stored);
    // Just the first difference is kept for the result; later ones can still be seen in the
    // printed line.
    if (mismatch.empty() && shown != stored)
      mismatch =
          fmt::format("the {} counter shows {} but the service holds {}", engine::EnumToString(r.Type), shown, stored);
  }
  // The energy beside the play button, and each mode's play count as the menu's records hold it.
  CloudSaveController* hub = CloudSaveController::Instance();
  if (auto* energy = engine::FindObjectOfType<GameEnergyController>()) {
    const std::string shown = energy->CurrentEnergyText() ? Untagged(energy->CurrentEnergyText()->GetText()) : "";
    printed += fmt::format(", energy {} (service {})", shown, back.Bank.TokenBoost);
    // rfind with position 0 tests how the text begins, so what follows the number does not matter:
    // "5/10" agrees with a stored 5.
    if (mismatch.empty() && shown.rfind(std::to_string(back.Bank.TokenBoost), 0) != 0)
      mismatch = fmt::format("the energy counter shows {} but the service holds {}", shown, back.Bank.TokenBoost);
  }
  if (hub && hub->PlayerStatsController)
    for (Enums::GameMode mode : {Enums::GameMode::Hunt, Enums::GameMode::Coop, Enums::GameMode::SurvivorIO}) {
      const int index = MatchRecords::StatsModeIndex(mode);
      // The menu's own record against the service's copy: a difference means that the two are out
      // of step, for example after a save that did not arrive.
      const int held = hub->PlayerStatsController->GetModeData(index).Play;
      const int stored = PlayerStatsCloudDataController::ModeEntry(back.Stats, index).Play;
      printed += fmt::format(", {} plays {} (service {})", engine::EnumToString(mode), held, stored);
      if (mismatch.empty() && held != stored)
        mismatch = fmt::format("the {} play count is {} in the menu but {} in the service", engine::EnumToString(mode),
                               held, stored);
    }
  std::printf("Counters read back: %s\n", printed.c_str());
  return mismatch;
}

// Returns 0 when the steps run through or one ends the session early on purpose, 3 for a forced
// update and 1 for any other stop or a failed boot.
int AppSession::Run(const std::vector<SessionStep>& steps) {
  // Version and environment are set before the boot, so that code run during the boot already
  // finds them.
  if (_o.AppVersion) engine::Application::SetVersion(*_o.AppVersion);
  if (_o.Env) engine::Settings::Set("app.environment", *_o.Env);
  // The start-up chain runs below as the first scene runs it: the boot stops at the content.
  BootSpec boot = _o.Boot;
  boot.Until = BootSpec::Stage::Content;
  std::string error;
  // Nothing else has been started at this point, so a failed boot returns without stopping
  // servers.
  if (!GameApp::Boot(boot, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  LocalServers servers;
  servers.StartMissing();
  if (_o.OfflineFor) {
    auto* schedule = engine::GameObject::Create("OfflineSchedule")->AddComponent<OfflineSchedule>();
    // The schedule must survive the change from the first scene to the menu and into matches.
    engine::DontDestroyOnLoad(&schedule->GetGameObject());
    schedule->At = _o.OfflineAt;
    schedule->For = *_o.OfflineFor;
    // The component acts at its first Update, which comes later; setting the state here makes the
    // start-up chain find no network from its very beginning.
    if (_o.OfflineAt <= 0) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  }
  std::printf("Start: app %s, data directory %s\n", engine::Application::Version().c_str(),
              engine::Application::DataPath().string().c_str());
  engine::Subscriptions subs;
  subs += engine::SceneManager::ActiveSceneChanged.Subscribe(
      [](engine::Scene, engine::Scene next) { std::printf("Scene \"%s\"\n", next.Name.c_str()); });
  // Heard before the chain's own handler: the player is written as the options say.
  subs += CloudSaveController::OnCloudSaveDataLoaded.Subscribe([this] { WritePlayer(_o); });
  MenuSteps::WatchStages(Subs);
  InitializeManager* init = AppStartup::CreateFirstScene();
  EnemyTestManager::InstallSceneBuilder();
  (void)init;

  int code = 0;
  for (const SessionStep& step : steps) {
    // Both clocks are read, since a step can cover many game seconds in little wall time, or wait
    // on a service with little game time passing.
    const double game0 = engine::Time::UnscaledTime(), wall0 = WallNow();
    std::printf("== %s\n", step.Name);
    StepResult r = step.Run(*this);
    const std::string times =
        fmt::format("{:.2f} s game, {:.0f} ms wall", engine::Time::UnscaledTime() - game0, (WallNow() - wall0) * 1000);
    using K = StepResult::Kind;
    if (r.Outcome == K::Done) {
      std::printf("Stage \"%s\": done (%s)\n", step.Name, times.c_str());
      // A skipped step, like a done one, lets the session go on; each other outcome leaves the
      // loop.
      continue;
    }
    if (r.Outcome == K::Skipped) {
      std::printf("Stage \"%s\": skipped, %s (%s)\n", step.Name, r.Why.c_str(), times.c_str());
      continue;
    }
    if (r.Outcome == K::Finished) {
      std::printf("Stage \"%s\": %s (%s); the session ends here\n", step.Name, r.Why.c_str(), times.c_str());
      // Ends the loop with code still 0: the session is over, but nothing failed.
      break;
    }
    const char* how = r.Outcome == K::Stalled ? "stalled" : r.Outcome == K::Failed ? "failed" : "stopped";
    std::printf("Stage \"%s\" %s: %s (%s)\n", step.Name, how, r.Why.c_str(), times.c_str());
    // A forced update has its own code, 3, so a caller can tell it from a stall or failure, which
    // give 1.
    code = r.Outcome == K::ForcedUpdate ? 3 : 1;
    break;
  }
  // Read before Shutdown, while the manager can still exist.
  if (InitializeManager* manager = InitializeManager::Instance())
    std::printf("Connection losses in this run: %d\n", manager->ConnectionLostCount());
  std::fflush(stdout);
  // The app goes down before the servers it talks to, so its shutdown does not run against servers
  // already stopped.
  GameApp::Shutdown();
  servers.Stop();
  return code;
}
