// `game wheel grom|piggy|lucky` and `game piggy`: the wheels and the piggy bank as a player sees
// them, each spin, item and break decided by the cloud service. `--replay` sends the last keyed call
// again with its key: the service answers what it answered first and nothing moves.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "LedgerReport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Time.h"
#include "progression/GromWheel.h"
#include "progression/LuckyWheelController.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "progression/WheelFlow.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using ledgerreport::LastLedgerId;
using ledgerreport::LedgerRow;
using ledgerreport::ReadLedger;

// Shared by both commands, each of which fills its own part: `wheel` sets Wheel, Play and Lucky,
// `piggy` sets Use and Break, and Replay belongs to both. Fields the other command owns keep their
// defaults.
struct Options {
  std::string Wheel;
  bool Play = false;
  bool Replay = false;
  std::optional<std::string> Use;
  bool Break = false;
  // 0 means no amount was given, and RunLucky then takes one from the remote config.
  float Lucky = 0;
  BootSpec Boot;
};

// The wheel's name is not an option here: RunWheel takes it off the line first, and the three
// lines just describe it in the help. The options are accepted with any wheel, but --play is read
// by RunGrom alone and --amount by RunLucky alone.
OptionTable WheelTable(Options& o) {
  OptionTable t;
  t.Line("  grom     the Grom wheel: the decision, the slices, the service's pick and the multiplier")
      .Line("  piggy    the piggy wheel: one spin paid with a PiggyWheel of the bank")
      .Line("  lucky    the lucky wheel of the first trade (no grant)");
  t.Flag("--play", "grom: then a hunt match's credit at the service's multiplier, with its ledger rows",
         [&o] { o.Play = true; })
      .Flag("--replay", "send the last keyed call again with its key: nothing moves", [&o] { o.Replay = true; })
      .Number("--amount", "USD", "lucky: the credited amount (default the first-trade micro task's)", [&o](double v) {
        o.Lucky = static_cast<float>(v);
        return "";
      });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// Options of `piggy`. The handler for --use stores the word before judging it, which does no harm
// because a complaint makes Parse fail and the run ends before the word is used. RunPiggy relies
// on this check: it treats whatever is neither Beefy nor Nerdy as Flash.
OptionTable PiggyTable(Options& o) {
  OptionTable t;
  t.Text("--use", "KIND", "use one Beefy, Nerdy or Flash",
         [&o](const std::string& kind) {
           o.Use = kind;
           return kind == "Beefy" || kind == "Nerdy" || kind == "Flash" ? "" : "--use takes Beefy, Nerdy or Flash";
         })
      .Flag("--break", "break the bank with a Hammer", [&o] { o.Break = true; })
      .Flag("--replay", "send the last keyed call again with its key: nothing moves", [&o] { o.Replay = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// Looked up anew at each use. It can be null until Boot has checked it; the run functions come
// after that check and use it directly.
CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// Gives 0 when the hub or its dollar record is not there, so a missing record prints like an empty
// balance.
float Dollars() { return Hub() && Hub()->USDDataController ? Hub()->USDDataController->USDData.Data : 0; }

// No balance is named in the read, so rows of every balance can appear and each line says which
// one it moved. If the ledger cannot be read nothing is printed, while a readable ledger without
// new rows says "no row".
void PrintLedger(int64_t afterId) {
  auto rows = ReadLedger(afterId, cloud::Authentication::PlayerId());
  if (!rows) return;
  for (const LedgerRow& r : *rows)
    std::printf("Ledger: #%lld %s %+g (%s %s)\n", static_cast<long long>(r.Id), r.Balance.c_str(), r.Delta,
                r.Function.c_str(), r.Reference.c_str());
  if (rows->empty()) std::printf("Ledger: no row\n");
}

// Composes the view afresh from the saved bank, the remote config and the current time, not from
// the open panel. The lines before and after an action therefore compare the records themselves,
// whatever the panel is still animating. Without a config manager default config values are used.
void PrintPiggy(const char* when) {
  const PiggyBankData& bank = Hub()->PiggyBankController->PiggyBankData.Data;
  const PiggyBankRemoteData remote =
      RemoteConfigDataManager::Instance() ? RemoteConfigDataManager::Instance()->PiggyBankData : PiggyBankRemoteData{};
  const auto v = PiggyBankManager::Compose(bank, remote, engine::DateTime::UtcNow());
  std::printf("Piggy bank %s: saving %s, %s, payout %s, limit %s, hammers %s, time left %s\n", when, v.Saving.c_str(),
              v.Multiplier.c_str(), v.Payout.c_str(), v.Limit.c_str(), v.HammerCount.c_str(), v.RemainingTime.c_str());
  std::string items;
  for (const auto& item : v.Items)
    items += (items.empty() ? "" : ", ") + engine::EnumToString(item.Kind) + " " + std::to_string(item.Count);
  std::printf("  items: %s; piggy wheel spins %d; dollars %s\n", items.empty() ? "none" : items.c_str(),
              static_cast<int>(Hub()->BankDataController->GetBankData(Enums::RewardType::PiggyWheel)),
              engine::FormatNumber(Dollars(), 4).c_str());
}

// Repeats whatever keyed call was made last, so it has to run before anything else can send
// another one. The reply is printed raw, to be compared with the first answer, and an error is
// printed in its place. The result is 0 either way.
int Replay() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  std::printf("Replay: %s\n", code->LastKeyedFunction().c_str());
  auto t = code->ReplayLastKeyedCall();
  GameApp::Pump([&] { return t.IsDone(); });
  const auto r = t.Result();
  std::printf("Replay answered: %s\n", r.Ok() ? r.Reply.dump().c_str() : r.Error.c_str());
  return 0;
}

// A hunt match the service sees start and last its least length (the game's clock sped up), then
// the match's credit as the settlement sends it: its earnings times the display multiplier, with
// that multiplier named.
void PlayHunt() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  // A new identifier for each run, so this match cannot be mistaken for one the service has
  // already seen.
  const std::string match = "wheel-" + engine::NewGuid();
  auto started = code->CloudCodeMatchStarted(match, Enums::GameMode::Hunt);
  // The start has to be answered before the clock is sped up, otherwise the match's time would run
  // before the service knows of it.
  GameApp::Pump([&] { return started.IsDone(); });
  // The old scale is kept and put back right after the step, so the waits below run at the normal
  // pace. 2.5 seconds stepped at a scale of 100 come to 250 seconds on the scaled clock.
  const float scale = engine::Time::TimeScale();
  engine::Time::SetTimeScale(100);
  engine::Engine::StepSeconds(2.5);
  engine::Time::SetTimeScale(scale);
  // Read before the reset at the end of this function clears it. With a multiplier of 3, the 0.05
  // earned is sent as 0.15 together with the 3.
  const int multiplier = PlayerPrefsManager::USDMultiply();
  const float earned = 0.05f;
  std::printf("Hunt match %s: earned %s USD, sent x%d\n", match.c_str(), engine::ShortestText(earned).c_str(),
              multiplier);
  std::optional<CloudCodeManager::CallResult> reply;
  // The task below tells just that the call is over; its reply is caught here. The event reports
  // every function's answer, so the name is tested.
  auto sub =
      CloudCodeManager::OnFunctionAnswered.Subscribe([&](const std::string& f, const CloudCodeManager::CallResult& r) {
        if (f == "increaseUSDBalance") reply = r;
      });
  // Taken before the credit is sent, so PrintLedger lists the rows that came after it and none
  // from earlier play.
  const int64_t ledger = LastLedgerId();
  auto credit = code->CloudCodeIncreaseUSD(earned * static_cast<float>(multiplier), match, multiplier);
  GameApp::Pump([&] { return credit.IsDone(); });
  if (reply && reply->Ok())
    std::printf("Credit: %s USD at the service's x%d\n",
                engine::FormatNumber(reply->Reply.value("credited", 0.0), 4).c_str(),
                reply->Reply.value("multiplier", 1));
  else
    std::printf("Credit refused: %s\n", reply ? reply->Error.c_str() : "no answer");
  PrintLedger(ledger);
  // Runs after a refused credit too. A multiplier left waiting would keep the wheel closed, as the
  // text in RunGrom says.
  GromWheel::ResetUSDMultiplyData();
}

// Opens the wheel, spins if it may, and prints the service's pick. Only a missing wheel gives 1; a
// spin that was not possible is a result like any other and gives 0.
int RunGrom(const Options& o) {
  GromWheel* wheel = GromWheel::Instance();
  // The comma operator drops printf's value and returns 1.
  if (!wheel) return std::printf("Grom wheel: not in this scene\n"), 1;
  // This reports the display rule and does not act on it: the wheel is started below in either
  // case, so its slices and any warning can be shown.
  std::printf("Grom wheel: %s\n", wheel->CanDisplayWheel() ? "opens before a hunt match"
                                                           : "stays closed (switched off, or a multiplier waits)");
  wheel->StartWheel();
  const auto& v = wheel->State();
  std::string slices;
  for (const std::string& s : v.SliceLabels) slices += (slices.empty() ? "" : " ") + s;
  std::printf("Slices: %s\n", slices.empty() ? "none" : slices.c_str());
  std::printf("Premium: %s\n", v.RemainingTime.c_str());
  if (wheel->CanSpin()) wheel->SpinButtonPressed();
  // There are two ways out: a result, or a state in which the player can do nothing but close. The
  // second also covers the case where the spin button was not pressed above.
  GameApp::Pump([wheel] { return wheel->HasResult() || wheel->CanOnlyClose(); }, 20);
  if (wheel->HasResult()) {
    std::printf("Service's pick: slice %d, x%d; \"USDMultiply\" %d; spin counter %d\n", wheel->SelectedIndex(),
                wheel->ResultValue(), PlayerPrefsManager::USDMultiply(),
                Hub()->PlayerBasicDataController->BasicData.Data.PremiumWheelSpinValue);
  } else {
    std::printf("No spin: %s; close offered\n", wheel->State().Warning.c_str());
  }
  // Comes before the hunt, whose own calls could otherwise take the spin's place as the last keyed
  // one.
  if (o.Replay) Replay();
  // Without a result there is no picked multiplier to play with, so the hunt is left out.
  if (o.Play && wheel->HasResult()) PlayHunt();
  return 0;
}

// Goes the player's way: bank panel, wheel button, spin, claim, then back to the panel. The bank
// is printed at both ends, and the result is 0 whether or not a spin took place.
int RunPiggyWheel(const Options& o) {
  PiggyBankManager* panel =
      PiggyBankManager::Instance() ? PiggyBankManager::Instance() : PiggyBankManager::Create(nullptr);
  panel->DisplayPanel();
  PrintPiggy("before");
  PiggyWheel* wheel = panel->Wheel();
  panel->PiggyWheelButtonPressed();
  // SpinEnabled is read once the wheel has reached its waiting stage, since before that it may not
  // be settled. If the 5 seconds run out, the state is read as it is.
  GameApp::Pump([wheel] { return wheel->State().At == PiggyWheel::Stage::Waiting; }, 5);
  if (!wheel->State().SpinEnabled) {
    std::printf("Piggy wheel: no spin (%s)\n",
                wheel->State().Warning.empty() ? "no PiggyWheel left" : wheel->State().Warning.c_str());
  } else {
    wheel->SpinButtonPressed();
    // A claim button means the service picked a reward; a close button alone means the spin was
    // refused, and the warning says why.
    GameApp::Pump([wheel] { return wheel->State().ClaimShown || wheel->State().CloseShown; }, 20);
    if (wheel->State().ClaimShown) {
      std::printf("Service's pick: %s (%s)\n", engine::EnumToString(wheel->Reward()).c_str(),
                  wheel->State().Result.c_str());
      wheel->ClaimButtonPressed();
      // The panel counts the won item's value up from what it showed; each step as it is drawn.
      std::string steps, last;
      // The condition doubles as a sampler: whenever the pump tests it, the text now pulsing is
      // noted if it differs from the last one. Values of 1.1, 1.1 and 1.2 in turn give "1.1, 1.2".
      // The wait ends when the panel's effect does.
      GameApp::Pump(
          [panel, &steps, &last] {
            const PiggyBankManager::View& v = panel->State();
            const std::string shown = v.Pulsing == PiggyBankManager::Pulse::HammerCount     ? v.HammerCount
                                      : v.Pulsing == PiggyBankManager::Pulse::Limit         ? v.Limit
                                      : v.Pulsing == PiggyBankManager::Pulse::Multiplier    ? v.Multiplier
                                      : v.Pulsing == PiggyBankManager::Pulse::RemainingTime ? "(time left pulses)"
                                                                                            : std::string();
            if (!shown.empty() && shown != last) steps += (steps.empty() ? "" : ", ") + (last = shown);
            return !panel->IsEffectRunning();
          },
          60);
      std::printf("Panel count-up: %s\n", steps.empty() ? "none" : steps.c_str());
    } else {
      std::printf("No spin: %s\n", wheel->State().Warning.c_str());
    }
  }
  // A condition that stays false makes the pump run its full time, which gives late record updates
  // half a second to arrive before the replay and again before the final print.
  GameApp::Pump([] { return false; }, 0.5);
  if (o.Replay) Replay();
  GameApp::Pump([] { return false; }, 0.5);
  PrintPiggy("after");
  return 0;
}

// Shows the wheel for one amount and spins it to the slice that holds it. The amount is settled
// before the spin, so the turn is display only.
int RunLucky(const Options& o) {
  float amount = o.Lucky;
  // A negative --amount falls back to the config just as a missing one does. The price is the
  // fifth entry of the list, so a list of four or fewer leaves the amount at 0.
  if (amount <= 0 && RemoteConfigDataManager::Instance()) {
    const auto& prices = RemoteConfigDataManager::Instance()->GameConfigData.MicroTaskPrices;
    amount = prices.size() > 4 ? prices[4] : 0;
  }
  LuckyWheelController* wheel =
      LuckyWheelController::Instance() ? LuckyWheelController::Instance() : LuckyWheelController::Create(nullptr);
  wheel->ActivatePanel(amount);
  std::string slices;
  for (const std::string& s : wheel->State().SliceLabels) slices += (slices.empty() ? "" : " ") + s;
  std::printf("Lucky wheel: %s; result %s USD\n", slices.c_str(), wheel->State().ResultAmount.c_str());
  // A negative index means the amount matches no slice. The spin is skipped then, because there is
  // nothing to stop on.
  if (wheel->CurrentLayout().ResultIndex < 0) {
    std::printf("No slice holds it: the result is shown without a spin\n");
  } else {
    wheel->SpinWheel();
    GameApp::Pump([wheel] { return wheel->State().ClaimShown; }, 10);
    std::printf("Stopped on slice %d (turned %s degrees); grants nothing\n", wheel->CurrentLayout().ResultIndex,
                engine::ShortestText(wheel->State().WheelRotation).c_str());
  }
  wheel->ClaimButtonPressed();
  return 0;
}

// Shared start of both commands. Returns 0 to go on or the exit code to leave with, which suits
// the callers' `if (int failed = ...)`. When the game booted but a service is missing it shuts the
// game down itself, so callers need not.
int Boot(Options& o, const char* name) {
  std::string error;
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game %s: %s\n", name, error.c_str());
    return 1;
  }
  if (!Hub() || !CloudCodeManager::Instance() || !Hub()->PiggyBankController) {
    std::fprintf(stderr, "game %s: the cloud services did not start\n", name);
    GameApp::Shutdown();
    return 1;
  }
  // Created before any wheel or panel is touched, so that it is there when their buttons are
  // pressed.
  WheelFlow::Ensure();
  return 0;
}

// The wheel's name has to be the first argument. Name and options are checked before Boot, so a
// typing error ends the command without loading the player.
int RunWheel(const std::vector<std::string>& args) {
  Options o;
  CommandArgs in("wheel", args);
  if (in.Done()) return in.Fail("say which wheel: grom, piggy or lucky");
  o.Wheel = in.Next();
  if (o.Wheel != "grom" && o.Wheel != "piggy" && o.Wheel != "lucky")
    return in.Fail("\"" + o.Wheel + "\" is not a wheel (grom, piggy or lucky)");
  if (!WheelTable(o).Parse(in)) return 2;
  if (int failed = Boot(o, "wheel")) return failed;
  const int result = o.Wheel == "grom" ? RunGrom(o) : o.Wheel == "piggy" ? RunPiggyWheel(o) : RunLucky(o);
  GameApp::Pump([] { return Hub()->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return result;
}

// Shows the bank, performs the item use or the break, and shows it again. Both events are
// subscribed before the button is pressed, so an answer that comes at once is still caught in
// `answered`.
int RunPiggy(const std::vector<std::string>& args) {
  Options o;
  CommandArgs in("piggy", args);
  if (!PiggyTable(o).Parse(in)) return 2;
  if (int failed = Boot(o, "piggy")) return failed;
  PiggyBankManager* panel =
      PiggyBankManager::Instance() ? PiggyBankManager::Instance() : PiggyBankManager::Create(nullptr);
  panel->DisplayPanel();
  PrintPiggy("now");
  std::optional<bool> answered;
  auto brk = WheelFlow::OnPiggyBreakAnswered.Subscribe([&](bool ok) { answered = ok; });
  auto use = WheelFlow::OnPiggyItemUseAnswered.Subscribe([&](PiggyBankInventoryType, bool ok) { answered = ok; });
  // Taken before the press, and the rows are listed after the replay. A replay that moved
  // something would therefore show up as an extra row at the end.
  const int64_t ledger = LastLedgerId();
  if (o.Use) {
    const auto kind = *o.Use == "Beefy"   ? PiggyBankInventoryType::Beefy
                      : *o.Use == "Nerdy" ? PiggyBankInventoryType::Nerdy
                                          : PiggyBankInventoryType::Flash;
    panel->UseItemPressed(kind);
  } else if (o.Break) {
    panel->ConvertButtonPressed();
  }
  if (o.Use || o.Break) {
    // A warning while nothing is breaking means the panel turned the press down itself. No service
    // answer is to be expected then, so the wait is skipped.
    if (!panel->State().Warning.empty() && !panel->State().Breaking) {
      std::printf("Panel: %s\n", panel->State().Warning.c_str());
    } else {
      GameApp::Pump([&] { return answered.has_value(); });
      std::printf("%s: %s\n", o.Break ? "Break" : "Use", answered && *answered ? "done by the service" : "refused");
      // Tested a second time because the service's answer may have put up a warning that was not
      // there before the wait.
      if (!panel->State().Warning.empty()) std::printf("Panel: %s\n", panel->State().Warning.c_str());
    }
  }
  if (o.Replay) Replay();
  GameApp::Pump([] { return false; }, 0.3);
  PrintPiggy("after");
  PrintLedger(ledger);
  GameApp::Pump([] { return Hub()->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

// One source file registers two commands. Each has its own table and run function, and they share
// Options, so a field added for one is present, at its default, in the other.
GAME_COMMAND("wheel", (UsageOf<Options, WheelTable>), RunWheel);
GAME_COMMAND("piggy", (UsageOf<Options, PiggyTable>), RunPiggy);
