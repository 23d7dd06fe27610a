// `game claim season-pass|trophy-road|cash-rally|micro-task ARGS` loads the player as `game records`
// does, sends one claim through the game's claim calls and prints what the player would see: the
// status the server answered, what it credited, which records were re-read, the balances before
// and after, and the ledger rows the claim wrote (embedded cloud only; a cloud-server keeps its
// own). --trophies N and --battle-tokens N first add to the bank the way a match does, so a step
// can be reached.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Numbers.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using namespace claimreport;

struct Options {
  std::string Kind;
  // Its meaning follows Kind: a step for season-pass and trophy-road, a task id for cash-rally, an
  // index for micro-task.
  int Index = 0;
  int Track = 0;
  // Empty means the active season, which is known only after the records have loaded.
  std::optional<int> Season;
  int Trophies = 0;
  int BattleTokens = 0;
  BootSpec Boot;
};

// Options after the claim's kind and index.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Line("  season-pass STEP [--track 0|1] [--season ID]   claim a season-pass step (the active season by default)")
      .Line("  trophy-road STEP                               claim a trophy-road step")
      .Line("  cash-rally TASK                                claim a cash-rally task by its id")
      .Line("  micro-task INDEX                               claim a micro task (0 to 4)");
  // The help texts are empty because the season-pass line above already describes --track and
  // --season. Both are accepted with the other kinds too, where nothing reads them.
  t.Int("--track", "", "",
        [&o](int n) {
          o.Track = n;
          return n > 1 ? "--track is 0 (free) or 1 (premium)" : "";
        })
      .Int("--season", "", "",
           [&o](int n) {
             o.Season = n;
             return "";
           })
      .Int("--trophies", "N", "first add N trophies to the bank",
           [&o](int n) {
             o.Trophies = n;
             return "";
           })
      .Int("--battle-tokens", "N", "first add N battle tokens to the bank", [&o](int n) {
        o.BattleTokens = n;
        return "";
      });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// The kind and index are positional and are taken before the option table sees the rest, so
// options must follow them: in "claim --trophies 50 trophy-road 3" the word "--trophies" would be
// read as the kind and refused. Every failure returns nullopt, which RunClaim turns into exit code
// 2.
std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("claim", argv);
  if (args.Done()) {
    args.Fail("say what to claim");
    return std::nullopt;
  }
  o.Kind = args.Next();
  if (o.Kind != "season-pass" && o.Kind != "trophy-road" && o.Kind != "cash-rally" && o.Kind != "micro-task") {
    args.Fail("\"" + o.Kind + "\" is not a claim (season-pass, trophy-road, cash-rally or micro-task)");
    return std::nullopt;
  }
  if (args.Done()) {
    args.Fail(o.Kind + " needs the step, task or index to claim");
    return std::nullopt;
  }
  const std::string index = args.Next();
  // "0" and "12" pass; "-1" and "abc" do not. No upper bound is checked here, so an index that is
  // too large goes on to the server.
  if (!engine::TryParseInt(index, o.Index) || o.Index < 0) {
    args.Fail("\"" + index + "\" is not a step, task or index (a whole number from 0)");
    return std::nullopt;
  }
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

// The order of the steps carries the report: top up the bank, snapshot the balances, subscribe,
// claim, wait, then print. Returns 2 for bad options and 1 when the boot or services fail; a
// refused or unanswered claim is reported and still returns 0.
int RunClaim(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game claim: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!hub || !code) {
    std::fprintf(stderr, "game claim: the cloud services did not start\n");
    GameApp::Shutdown();
    return 1;
  }
  // Every refusal the server answers, with its reason.
  auto refusals = CloudCodeManager::OnFunctionAnswered.Subscribe(
      [](const std::string& function, const CloudCodeManager::CallResult& r) {
        // A refusal comes in two shapes. A call that went through may answer a bare false, which
        // carries no reason, so a general one is printed. Otherwise the call itself failed or its
        // object has a status other than 200, and a missing status counts as 200. The server's own
        // message is preferred, with the call's error as the fallback.
        if (r.Ok() && r.Reply.is_boolean() && !r.Reply.get<bool>())
          std::printf(
              "Refused: %s: the server declined it (trophies and battle tokens rise only by a match's grant; "
              "other counters keep their caps)\n",
              function.c_str());
        else if (!r.Ok() || (r.Reply.is_object() && r.Reply.value("status", 200) != 200))
          std::printf("Refused: %s: %s\n", function.c_str(),
                      r.Reply.is_object() && r.Reply.contains("message") && r.Reply["message"].is_string()
                          ? r.Reply["message"].get<std::string>().c_str()
                          : r.Error.c_str());
      });
  // Progress first, the way a match adds it: through the bank's calls to the server.
  if (o->Trophies > 0) hub->BankDataController->AddRewardBankData(Enums::RewardType::Trophy, o->Trophies, true);
  // Goes to the server like the trophies above, so it can be declined; the handler subscribed
  // above must already be listening to print that.
  if (o->BattleTokens > 0)
    hub->BankDataController->AddRewardBankData(Enums::RewardType::BattleToken, o->BattleTokens, true);
  // After a top-up this waits a fixed half second, since its condition is never true; with nothing
  // added the wait is zero. The next pump then lets the pending saves drain.
  GameApp::Pump([] { return false; }, o->Trophies > 0 || o->BattleTokens > 0 ? 0.5 : 0.0);
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });

  // Taken after the top-up has had its time, so that the difference to the later snapshot is the
  // claim's and not that of the added trophies or tokens.
  Balances before = Snapshot(*hub);
  PrintBalances("before", before);
  // Noted before the claim goes out, so the ledger printed at the end starts from this point.
  int64_t ledgerFrom = LastLedgerId();

  // Subscribed after the top-up's waits, so its re-reads are not meant to be counted as the
  // claim's. An event that fires twice adds its name twice.
  std::vector<std::string> rereads;
  engine::Subscriptions watch;
  watch += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe([&] { rereads.push_back("bank"); });
  watch += CloudSaveController::OnUSDDataUpdated.Subscribe([&] { rereads.push_back("dollars"); });
  watch += CloudSaveController::OnHeroesProgressCloudDataUpdated.Subscribe([&] { rereads.push_back("heroes"); });
  watch += CloudSaveController::OnCashRallyDataUpdated.Subscribe([&] { rereads.push_back("cash rally"); });
  watch += CloudSaveController::OnWelcomeOfferDataUpdated.Subscribe([&] { rereads.push_back("welcome offer"); });
  // Stays empty unless the completion event fires, which is how the report tells "no result" from
  // a status of 0.
  std::optional<int> microStatus;
  watch += CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe([&](const std::string&, int s) { microStatus = s; });
  watch += CloudCodeManager::OnSeasonPassRewardGranted.Subscribe([&](const SingleRewardContent& content, int track) {
    std::printf("Shown: %s (%s) on the %s track: %s\n",
                content.Name.empty() ? "(no remote step)" : content.Name.c_str(),
                engine::EnumToString(content.RewardContentType).c_str(), track == 0 ? "free" : "premium",
                RewardsText(content.Reward).c_str());
  });
  watch += CloudCodeManager::OnSeasonPassClaimReverted.Subscribe(
      [&](int track, int step) { std::printf("Row %d of track %d is claimable again\n", step, track); });

  // The reply itself, as the server answered it.
  static const char* const kFunctions[] = {"claimSeasonPass", "claimTrophyRoad", "claimRallyCashTask",
                                           "claimMicroTask"};
  // The name filter keeps answers of other server functions from being taken for the claim's. If a
  // claim function answers more than once, the last answer stays.
  std::optional<CloudCodeManager::CallResult> reply;
  auto answered = CloudCodeManager::OnFunctionAnswered.Subscribe(
      [&](const std::string& function, const CloudCodeManager::CallResult& r) {
        for (const char* f : kFunctions)
          if (function == f) reply = r;
      });

  bool done = false;
  const std::string index = std::to_string(o->Index);
  // Each branch starts its call and pumps until that task is done. Pump's result says whether it
  // finished; a false one adds a line further down but does not stop the report.
  if (o->Kind == "season-pass") {
    int season = o->Season ? *o->Season : hub->SeasonPassProgressController->ActiveSeasonId();
    auto t = code->CloudCodeClaimSeasonPass(std::to_string(season), index, std::to_string(o->Track));
    done = GameApp::Pump([&] { return t.IsDone(); });
  } else if (o->Kind == "trophy-road") {
    // The step is set in the local progress first, before the server has been asked.
    hub->TrophyRoadProgressController->SetTrophyRoadLocal(o->Index, true);
    auto t = code->CloudCodeClaimTrophyRoad(index);
    done = GameApp::Pump([&] { return t.IsDone(); });
  } else if (o->Kind == "cash-rally") {
    // The price comes from the remote config by task id. Without the config or with an unknown id
    // it stays 0 and the claim is sent all the same, leaving the answer to the server.
    float price = 0;
    if (auto* remote = RemoteConfigDataManager::Instance())
      if (const CashRallyTask* task = remote->CashRallyRemoteData.FindTask(o->Index)) price = task->Price;
    auto t = code->CloudCodeClaimCashRally(o->Index, price);
    done = GameApp::Pump([&] { return t.IsDone(); });
  } else {
    auto t = code->CloudCodeClaimMicroTask(index);
    done = GameApp::Pump([&] { return t.IsDone(); });
  }
  // The re-reads the handlers started without waiting.
  GameApp::Pump([] { return false; }, 0.5);
  if (!done) std::printf("The claim did not complete in time\n");

  // The status is printed with dump, so a number and a string both work. Rewards and credited are
  // optional and independent: the first is a list of rewards, the second a plain dollar amount.
  if (reply && reply->Reply.is_object() && reply->Reply.contains("status")) {
    std::printf("Status %s: %s\n", reply->Reply["status"].dump().c_str(),
                reply->Reply.value("message", std::string()).c_str());
    if (reply->Reply.is_object() && reply->Reply.contains("rewards")) {
      std::vector<SingleReward> credited;
      engine::json::ReadValue(reply->Reply["rewards"], credited);
      std::printf("Credited: %s\n", RewardsText(credited).c_str());
    }
    if (reply->Reply.is_object() && reply->Reply.contains("credited") && reply->Reply["credited"].is_number())
      std::printf("Credited: %s USD\n", engine::FormatNumber(reply->Reply["credited"].get<double>(), 4).c_str());
  } else {
    // Reached both when none of the claim functions answered and when the answer had no status;
    // the second case prints the call's own error.
    std::printf("No answer: %s\n", reply ? reply->Error.c_str() : "the call was not made");
  }
  // Separate from the status above, so a failed call that still carried a status gets both lines.
  if (reply && !reply->Ok()) {
    std::printf("Failed: %s\n", reply->Error.c_str());
  }
  if (microStatus) std::printf("Micro task %d completed with %d\n", o->Index, *microStatus);
  std::string reread;
  // Joins the names in the order they came: bank, then dollars gives "bank, dollars".
  for (const std::string& r : rereads) reread += (reread.empty() ? "" : ", ") + r;
  std::printf("Re-read: %s\n", reread.empty() ? "nothing" : reread.c_str());
  PrintBalances("after", Snapshot(*hub));
  PrintLedger(ledgerFrom, cloud::Authentication::PlayerId());
  // The claim may have left saves of its own, so these are drained before the shutdown.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("claim", (UsageOf<Options, Table>), RunClaim);
