// `game debug list` prints the debug options panel's values and actions; `game debug run NAME
// [--set Prop=Value]...` starts the app in the testing environment (or --environment production),
// runs one action and prints what it changed: the records, the balances, the ledger rows and the
// preferences. The options exist only in a developer build: a release build says so (exit 2). A
// refused action exits 1.
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "LedgerReport.h"

#if GAME_DEVELOPER_BUILD
#include <fmt/format.h>

#include "devtools/developer/DebugOptions.h"
#include "devtools/developer/DeveloperGate.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/DebugOptionsPanel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudServicesManager.h"
#endif

namespace {

// Stays outside the developer-build switch, as does Table, because the command registration at the
// end names both in either build. The initial values are the defaults for whatever the command
// line leaves out.
struct Options {
  std::string Verb;
  std::string Action;
  std::vector<std::pair<std::string, std::string>> Sets;
  std::string Environment = "testing";
  BootSpec Boot;
};

// The callbacks keep a reference to `o`, so it must outlive the table. Each returns an empty
// string to accept its value and a message to refuse it.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Line("  list                       the panel's values and actions")
      .Line("  run NAME                   run one action in the testing environment");
  t.Text("--set", "PROP=VALUE", "set a panel value first (repeatable)",
         [&o](const std::string& v) -> std::string {
           // Splits at the first equals sign, so the value may hold more of them: A=b=c gives A
           // and "b=c". "A=" is accepted with an empty value, while "=b" is refused for want of a
           // name.
           auto eq = v.find('=');
           if (eq == std::string::npos || eq == 0) return "--set takes PROP=VALUE";
           o.Sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
           return "";
         })
      .Text("--environment", "testing|production", "the environment the app starts in (testing)",
            [&o](const std::string& v) -> std::string {
              o.Environment = v;
              return v == "testing" || v == "production" ? "" : "--environment is testing or production";
            });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

#if GAME_DEVELOPER_BUILD

using ledgerreport::LastLedgerId;

// The verb and the action's name are taken by position before the table sees the rest, so options
// have to come after them. An empty result means the complaint has been made and the command exits
// 2.
std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("debug", argv);
  if (args.Done()) {
    args.Fail("say list or run NAME");
    return std::nullopt;
  }
  o.Verb = args.Next();
  if (o.Verb != "list" && o.Verb != "run") {
    args.Fail("\"" + o.Verb + "\" is not list or run");
    return std::nullopt;
  }
  if (o.Verb == "run") {
    if (args.Done()) {
      args.Fail("run needs the action's name (game debug list prints them)");
      return std::nullopt;
    }
    o.Action = args.Next();
  }
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

// Shows the panel as it stands, including what --set has just changed. A value without a getter
// prints as empty, and a numeric one also gets its limits and step.
void PrintPanel() {
  std::printf("Values:\n");
  for (const sdk::DebugValue& v : sdk::DebugOptionsPanel::Values()) {
    std::string range = v.Numeric ? fmt::format(" [{} .. {}, step {}]", engine::ShortestText(v.Min),
                                                engine::ShortestText(v.Max), engine::ShortestText(v.Increment))
                                  : std::string();
    std::printf("  %-16s %-18s = %s%s\n", v.Name.c_str(), v.DisplayName.c_str(), v.Get ? v.Get().c_str() : "",
                range.c_str());
  }
  std::printf("Actions:\n");
  for (const sdk::DebugOption& a : sdk::DebugOptionsPanel::Options()) std::printf("  %s\n", a.Name.c_str());
}

// Asks the cloud for the saved records instead of reading the controllers in memory, so it shows
// what was really stored. The map is empty when nobody is signed in, the load does not finish or
// it is answered with an error.
std::map<std::string, std::string> Records() {
  std::map<std::string, std::string> records;
  if (!cloud::Authentication::IsSignedIn()) return records;
  auto t = cloud::CloudSave::LoadAll();
  GameApp::Pump([&] { return t.IsDone(); });
  if (t.IsDone() && t.Result().Ok) records = t.Result().Data;
  return records;
}

// The preferences the game keeps, by the keys it names.
std::map<std::string, std::string> Prefs() {
  std::map<std::string, std::string> prefs;
  for (const char* key : {"SelectedPlayer", "ActiveGameMode", "CurrentLadderRewardIndex", "OpenGameEndChestCount",
                          "SpinGromWheelCount", "TotalGromWheelSpinCount", "PlayerGoogleID", "PlayerEmail",
                          "GoogleAccessToken", "OrbelfabServerToken", "USDMultiply"})
    if (engine::PlayerPrefs::HasKey(key)) {
      // A key holds one kind of value: the text, else the whole number, else the fraction.
      std::string s = engine::PlayerPrefs::GetString(key, "\x01");
      // Both lookups use a default no real value is expected to have, to tell "not this kind" from
      // a stored value. A key holding the whole number 3 returns the marker as text, then 3. One
      // holding 0.5 returns both markers and is read as a fraction.
      constexpr int kNoInt = -2147483647;
      if (s == "\x01") {
        int i = engine::PlayerPrefs::GetInt(key, kNoInt);
        s = i != kNoInt ? std::to_string(i) : engine::ShortestText(engine::PlayerPrefs::GetFloat(key, 0));
      }
      prefs[key] = s;
    }
  return prefs;
}

// Reads the controllers in memory, unlike Records. It can be called at any point of the run, since
// a missing hub or controller gives a text instead of a crash.
std::string Balances() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BankDataController || !hub->USDDataController) return "not loaded";
  const PlayerBankData& b = hub->BankDataController->BankData.Data;
  return fmt::format("gold {}, gems {}, trophies {}, battle tokens {}, energy {}, ad skips {}, dollars {}",
                     b.PlayerGold, b.PlayerDiamond, b.PlayerTrophies, b.BattleTokens, b.TokenBoost, b.AdSkip,
                     engine::FormatNumber(hub->USDDataController->USDData.Data, 4));
}

// Compares two snapshots in two passes: the first finds new and altered keys, the second those
// that went away. With {a:1, b:2} before and {a:1, c:3} after, it prints "c: 3" and "b: deleted"
// and leaves out `a`.
template <class M>
void PrintChanges(const char* title, const M& before, const M& after) {
  std::printf("%s changed:\n", title);
  int n = 0;
  for (const auto& [key, value] : after) {
    auto it = before.find(key);
    if (it != before.end() && it->second == value) continue;
    ++n;
    std::printf("  %s: %s\n", key.c_str(), value.c_str());
  }
  for (const auto& [key, value] : before)
    if (!after.count(key)) {
      ++n;
      std::printf("  %s: deleted\n", key.c_str());
    }
  if (n == 0) std::printf("  none\n");
}

// Whatever can be refused without the app is checked before the boot, and exits 2. From the boot
// on, a failure exits 1.
int RunDebug(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  DebugOptions::RegisterWithPanel();
  // Applied before the verb is looked at, so `list` shows the new values and `run` acts on them.
  for (const auto& [prop, value] : o->Sets)
    if (!sdk::DebugOptionsPanel::SetValue(prop, value)) {
      std::fprintf(stderr, "game debug: %s is not a value of the panel or %s is not one of its values\n", prop.c_str(),
                   value.c_str());
      return 2;
    }
  if (o->Verb == "list") {
    PrintPanel();
    return 0;
  }
  bool known = false;
  for (const std::string& n : DebugOptions::ActionNames()) known = known || n == o->Action;
  if (!known) {
    std::fprintf(stderr, "game debug: \"%s\" is not an action (game debug list prints them)\n", o->Action.c_str());
    return 2;
  }
  // Copied so that the two callbacks below hold their own text. Both are set before the boot and
  // give the same name, so the settings and the cloud services cannot disagree about the
  // environment.
  const std::string environment = o->Environment;
  o->Boot.Prepared = [environment] { engine::Settings::Set("app.environment", environment); };
  CloudServicesManager::EnvironmentNameSource = [environment] { return environment; };
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game debug: %s\n", error.c_str());
    return 1;
  }
  std::printf("Environment: %s, player %s\n", environment.c_str(), cloud::Authentication::PlayerId().c_str());
  std::printf("Balances before: %s\n", Balances().c_str());
  // The baselines for the comparison. They have to be read before the action starts, or its
  // changes would be counted as old.
  auto recordsBefore = Records();
  auto prefsBefore = Prefs();
  int64_t ledgerFrom = LastLedgerId();

  auto run = DebugOptions::Run(o->Action);
  // The result is read only once the task has finished. Keeping `done` apart from `ok` lets the
  // report tell a failure from a task still running after 60 seconds.
  bool done = GameApp::Pump([&] { return run->IsDone(); }, 60);
  bool ok = done && run->Result();
  // Saves and re-reads the action started without waiting.
  GameApp::Pump([] { return false; }, 0.5);
  // Waits for the queued saves to drain, since the records are loaded from the cloud again below
  // and a save still pending would be missing from the list.
  if (CloudSaveController* hub = CloudSaveController::Instance())
    GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });

  // The gate decides the wording here, whatever the task returned. The exit code still follows the
  // task's result.
  if (!DeveloperGate::IsTesting())
    std::printf("Refused: %s acts only in the testing environment\n", o->Action.c_str());
  else
    std::printf("%s: %s\n", o->Action.c_str(), ok ? "done" : done ? "failed" : "did not complete in time");
  std::printf("Balances after: %s\n", Balances().c_str());
  PrintChanges("Records", recordsBefore, Records());
  // Every player's rows: an action may sign another player in (DeletePlayer).
  ledgerreport::PrintLedger(ledgerFrom, "");
  PrintChanges("Preferences", prefsBefore, Prefs());
  GameApp::Shutdown();
  // The source is static and would outlive this command, so it is cleared, but only after the
  // shutdown, during which services may still ask for the name.
  CloudServicesManager::EnvironmentNameSource = nullptr;
  return ok ? 0 : 1;
}

#else

// Stands in for the developer version under the same signature, so the registration below fits
// both builds. The arguments are not looked at: even `list` exits 2.
int RunDebug(const std::vector<std::string>&) {
  std::fprintf(stderr,
               "game debug: the debug options are not in this build (a developer build, -DGAME_DEVELOPER_BUILD=ON, "
               "has them)\n");
  return 2;
}

#endif

}  // namespace

GAME_COMMAND("debug", (UsageOf<Options, Table>), RunDebug);
