// `game tasks [--claim N | --signup | --first-trade]` loads the player as `game records` does and
// prints the micro-task panel a player would see: the headline with the configured total, the
// welcome offer's countdown, each task's card and the exchange section shown. --claim N sends the
// claim through the panel and prints the status, the dollars read back and the cards after;
// --signup and --first-trade print the exchange link the card opens (with the player's sub id).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Time.h"
#include "progression/LuckyWheelController.h"
#include "records/CloudSaveController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/MicroTaskController.h"
#include "wallet/MicroTaskTimeController.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletStartup.h"
#include "wallet/WalletValues.h"

namespace {

// Runs the panel without a player at the screen: options are parsed, the game is booted, and
// GameApp::Pump runs it until each awaited condition holds. RunTasks opens the panel, lets the
// countdown settle, then handles a link or a claim, and PrintPanel reads the result from the
// panel's State and from the live singletons. The order matters, because the printed text is
// whatever state the pumps before it have produced. The exit code is 2 for bad arguments, 1 for a
// failed start or a claim that times out, and 0 otherwise.
struct Options {
  std::optional<int> Claim;
  std::string Link;  // "", "signup" or "first-trade"
  BootSpec Boot;
};

// The callbacks hold o by reference, so the options must outlive the table. --signup and
// --first-trade write the same field, so the later one on the command line wins.
OptionTable Table(Options& o) {
  OptionTable t(22);
  t.Line("  (nothing)           show the micro-task panel: the total, the countdown, the cards")
      .Line("  --claim N           claim micro task N (0 first match .. 4 first trade)")
      .Line("  --signup            print the exchange's sign-up link the card opens")
      .Line("  --first-trade       print the exchange's first-trade link the card opens");
  t.Int("--claim", "", "", [&o](int n) {
    o.Claim = n;
    // The returned text is the complaint, and empty text accepts the value. A 5 is already stored
    // in Claim by now, but Parse then returns nullopt, so RunTasks never sees it.
    return n < 0 || n > 4 ? "--claim takes a task from 0 to 4" : "";
  });
  t.Flag("--signup", "", [&o] { o.Link = "signup"; });
  t.Flag("--first-trade", "", [&o] { o.Link = "first-trade"; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  t.Unknown([](const std::string& word) {
    return "unknown argument \"" + word + "\" (--claim N, --signup, --first-trade, --data-dir, --verbose)";
  });
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("tasks", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

// The switch has no default, so a compiler can warn when a new state is added. Scene leaves the
// switch and shares the final text with any value not listed.
const char* CardName(MicroTaskController::CardState c) {
  switch (c) {
    case MicroTaskController::CardState::Locked:
      return "locked";
    case MicroTaskController::CardState::Completed:
      return "completed";
    case MicroTaskController::CardState::Claimable:
      return "ready to claim";
    case MicroTaskController::CardState::Startable:
      return "ready to start";
    case MicroTaskController::CardState::Scene:
      break;
  }
  return "not done yet";
}

const char* SectionName(MicroTaskController::Section s) {
  switch (s) {
    case MicroTaskController::Section::Signup:
      return "sign up at the exchange";
    case MicroTaskController::Section::Verify:
      return "verify the pay ID";
    case MicroTaskController::Section::FirstTrade:
      return "first trade";
    case MicroTaskController::Section::None:
      break;
  }
  return "none (the panel closes)";
}

void PrintPanel(const MicroTaskController& panel) {
  const auto& view = panel.State();
  std::printf("Micro tasks: total reward %s\n", view.TotalReward.c_str());
  // The countdown is printed only while the timer says it is shown. Otherwise Expired tells an
  // offer that has ended from one whose time never arrived.
  MicroTaskTimeController* timer = MicroTaskTimeController::Instance();
  if (timer && timer->State().TimeShown)
    std::printf("Welcome offer: ends in %s (%d s)\n", timer->State().Text.c_str(), timer->State().RemainingTime);
  else
    std::printf("Welcome offer: %s\n", view.Expired ? "over" : "no time from the service");
  static const char* const kNames[] = {"first match", "Google sign-in", "exchange sign-up", "verified pay ID",
                                       "first trade"};
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  for (size_t i = 0; i < 5; ++i) {
    // The index is checked before the list is read, so a missing configuration or a short list
    // prints 0. With three prices configured, tasks 3 and 4 show 0.
    float price =
        remote && i < remote->GameConfigData.MicroTaskPrices.size() ? remote->GameConfigData.MicroTaskPrices[i] : 0.0f;
    std::printf("  %zu %-17s $ %-6s %s\n", i, kNames[i], WalletNumberText::General(price).c_str(),
                CardName(view.Cards[i].State));
  }
  std::printf("Section shown: %s\n", SectionName(view.Shown));
  static const char* const kSections[] = {"sign-up", "verify", "first trade"};
  for (size_t i = 0; i < 3; ++i)
    if (view.Infos[i] != MicroTaskController::InfoState::Collapsed) std::printf("Info expanded: %s\n", kSections[i]);
  if (LuckyWheelController* wheel = LuckyWheelController::Instance(); wheel && wheel->State().Shown)
    std::printf("Lucky wheel: open for $ %s\n", wheel->State().ResultAmount.c_str());
  std::printf("Balance: %s USD\n", WalletNumberText::Fixed(WalletValues::Balance(), 4).c_str());
}

int RunTasks(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game tasks: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  // Boot has succeeded by this point, so this return and the normal one both go through Shutdown,
  // unlike the boot failure above.
  if (!hub || !hub->WelcomeOfferDataController || !CloudCodeManager::Instance()) {
    std::fprintf(stderr, "game tasks: the cloud services did not start\n");
    GameApp::Shutdown();
    return 1;
  }
  // The result is ignored, so saves still pending when the pump gives up do not stop the command.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  MicroTaskController* panel = MicroTaskController::Instance();
  if (!panel) panel = MicroTaskController::Create(WalletStartup::PopupRoot());
  panel->OpenPanel(false);
  // The countdown asks the service for the time left; the info block expands over half a second.
  const double until = engine::Time::GameTime() + 1.0;
  // Two conditions must hold: a second of game time has passed, and the timer is absent, running
  // or has a nonzero time left. A stopped timer at 0 looks the same as one still waiting for its
  // answer, so the pump then goes on to its own limit.
  GameApp::Pump([until] {
    MicroTaskTimeController* t = MicroTaskTimeController::Instance();
    return engine::Time::GameTime() >= until && (!t || t->State().Running || t->State().RemainingTime != 0);
  });
  int rc = 0;
  if (!o->Link.empty()) {
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    const std::string base = remote ? (o->Link == "signup" ? remote->GameConfigData.CorvaniSignupURL
                                                           : remote->GameConfigData.CorvaniFirstTrade)
                                    : std::string();
    std::printf("Link: %s\n",
                MicroTaskController::ExchangeLink(base, cloud::Authentication::PlayerId()).value_or("(none)").c_str());
  }
  if (o->Claim) {
    std::optional<int> status;
    // Subscribing comes before ClaimTask, so that a completion raised during the call is not
    // missed. The task name is ignored: whichever claim completes sets the status that the pump
    // waits for.
    auto sub = CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe([&](const std::string&, int s) { status = s; });
    panel->ClaimTask(*o->Claim, true);
    // Only a timeout changes the exit code. A refusal such as 422 is printed and still ends with
    // 0.
    if (!GameApp::Pump([&] { return status.has_value(); })) {
      std::printf("The claim did not complete in time\n");
      rc = 1;
    } else {
      std::printf("Claim %d: status %d%s\n", *o->Claim, *status,
                  *status == 200   ? " (paid)"
                  : *status == 403 ? " (not done)"
                  : *status == 422 ? " (already claimed)"
                  : *status == 423 ? " (the welcome offer is over)"
                                   : "");
    }
    // The balance is fetched again even after a timeout, so that PrintPanel shows what the service
    // holds. The pump's lambda refers to usd, which therefore has to live until the pump returns.
    auto usd = hub->USDDataController->UpdateData();
    GameApp::Pump([&] { return usd.IsDone(); });
    // The cards are rebuilt only while the panel is still open; if the claim closed it, PrintPanel
    // prints the state it was left in.
    if (panel->State().PanelShown) panel->InitializeTasks();
  }
  PrintPanel(*panel);
  // Saves queued since the first wait get their chance to finish here, while hub still exists.
  // Shutdown has to come after this and after PrintPanel, which reads the live singletons.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return rc;
}

}  // namespace

GAME_COMMAND("tasks", (UsageOf<Options, Table>), RunTasks);
