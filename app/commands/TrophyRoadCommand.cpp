// `game trophy-road [--claim STEP] [--replay]` loads the player as `game records` does and shows the
// trophy road as a player meets it: the trophies, every step with its threshold, its reward (a
// single step's amount is its maximum, never a roll; a box or hero -1 step names its kind) and
// whether it is claimed, reached or locked. --claim claims one step and prints the service's reply,
// what the reward panel shows (what the service credited), the balances and the ledger rows;
// --replay sends the same claim again: nothing moves.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/Authentication.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using namespace claimreport;

struct Options {
  std::optional<int> Claim;
  bool Replay = false;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  t.Int("--claim", "STEP", "claim a step", [&o](int n) {
     o.Claim = n;
     return n < 0 ? "--claim takes a step from 0" : "";
   }).Flag("--replay", "send the claim again", [&o] { o.Replay = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("trophy-road", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

void PrintRoad(CloudSaveController& hub, const RewardPath& road) {
  const int trophies = hub.BankDataController->BankData.Data.PlayerTrophies;
  const auto& flags = hub.TrophyRoadProgressController->TrophyRoadData.Data.Progress;
  std::printf("Trophies %d; %d steps:\n", trophies, road.GetStepCount());
  for (int i = 0; i < road.GetStepCount(); ++i) {
    const int needs = road.GetRoadValue(i).value_or(0);
    const bool claimed = flags && static_cast<size_t>(i) < flags->size() && (*flags)[static_cast<size_t>(i)];
    const SingleRewardContent* content = road.GetPathReward(i);
    std::string reward = !content                  ? "no reward"
                         : content->Reward.empty() ? "a " + engine::EnumToString(content->RewardContentType)
                                                   : RewardsText(content->Reward);
    std::printf("  %2d  %5d trophies  %-9s %s\n", i, needs,
                claimed             ? "claimed"
                : trophies >= needs ? "reached"
                                    : "locked",
                reward.c_str());
  }
}

int RunTrophyRoad(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game trophy-road: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  CloudCodeManager* code = CloudCodeManager::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!hub || !code || !remote || !hub->TrophyRoadProgressController) {
    std::fprintf(stderr, "game trophy-road: the cloud services did not start\n");
    GameApp::Shutdown();
    return 1;
  }
  const RewardPath& road = remote->GetTrophyPathData();
  PrintRoad(*hub, road);
  if (o->Claim) {
    int64_t ledgerFrom = LastLedgerId();
    for (int pass = 0; pass < (o->Replay ? 2 : 1); ++pass) {
      if (pass == 1) std::printf("Replay: the claim sent again\n");
      Balances before = Snapshot(*hub);
      std::optional<std::vector<SingleReward>> shown;
      auto granted = CloudCodeManager::OnTrophyRoadRewardGranted.Subscribe(
          [&](const std::vector<SingleReward>& credited, int) { shown = credited; });
      std::optional<CloudCodeManager::CallResult> reply;
      auto answered = CloudCodeManager::OnFunctionAnswered.Subscribe(
          [&](const std::string& function, const CloudCodeManager::CallResult& r) {
            if (function == "claimTrophyRoad") reply = r;
          });
      hub->TrophyRoadProgressController->SetTrophyRoadLocal(*o->Claim, true);
      auto t = code->CloudCodeClaimTrophyRoad(std::to_string(*o->Claim));
      GameApp::Pump([&] { return t.IsDone(); });
      GameApp::Pump([] { return false; }, 0.5);
      if (reply && reply->Reply.is_object())
        std::printf("Status %s: %s\n", reply->Reply.value("status", engine::Json(0)).dump().c_str(),
                    reply->Reply.value("message", std::string()).c_str());
      else
        std::printf("No answer: %s\n", reply ? reply->Error.c_str() : "the call was not made");
      std::printf("Reward panel: %s\n", shown ? RewardsText(*shown).c_str() : "not shown");
      PrintBalances("before", before);
      PrintBalances("after", Snapshot(*hub));
      PrintLedger(ledgerFrom, cloud::Authentication::PlayerId());
      ledgerFrom = LastLedgerId();
    }
    PrintRoad(*hub, road);
  }
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("trophy-road", (UsageOf<Options, Table>), RunTrophyRoad);
