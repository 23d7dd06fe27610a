// `game trophy-road [--claim STEP] [--replay]` loads the player as `game records` does and shows the
// trophy-road panel as a player meets it: the trophies, the step they reach, the summary, every row
// with its threshold, its reward (a single step's amount is its maximum, never a roll; a box or hero
// -1 step names its kind) and its look: claimed, claimable or locked. The claim is the row's, made by
// the flow (a step the road does not offer is sent anyway, as a forging client would). --claim claims one step and
// prints the service's reply, what the reward panel shows (what the service credited), the balances and the ledger
// rows;
// --replay sends the same claim again: nothing moves.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/GameObject.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "progression/TrophyPassControl.h"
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

const char* LookName(PassRewardUIObject::Look look) {
  switch (look) {
    case PassRewardUIObject::Look::Claimed:
      return "claimed";
    case PassRewardUIObject::Look::Claimable:
      return "claimable";
    case PassRewardUIObject::Look::Locked:
      return "locked";
  }
  return "?";
}

// What the road panel shows: its trophies, the step they reach, the summary and every row.
void PrintRoad(const TrophyPassControl& panel, const RewardPath& road) {
  const TrophyPassControl::View& v = panel.State();
  std::printf("Trophy road: trophies %d, step %d; summary step %s, %s; %zu steps:\n", v.Trophies, v.Step,
              v.StepText.c_str(), v.TrophiesText.c_str(), v.Rows.size());
  for (const PassRewardUIObject::View& row : v.Rows) {
    const SingleRewardContent* content = road.GetPathReward(row.Index);
    std::string reward = !content                  ? "no reward"
                         : content->Reward.empty() ? "a " + engine::EnumToString(content->RewardContentType)
                                                   : RewardsText(content->Reward);
    std::printf("  %2d  %5d trophies  %-9s %s%s\n", row.Index, row.Threshold, LookName(row.State), reward.c_str(),
                row.Value.empty() ? "" : (" (shown " + row.Value + ")").c_str());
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
  ProgressionFlow* flow = ProgressionFlow::Ensure();
  RewardManager* rewards = RewardManager::Ensure();
  TrophyPassControl* panel = claimreport::MenuPanel<TrophyPassControl>();
  panel->Open();
  const RewardPath& road = remote->GetTrophyPathData();
  PrintRoad(*panel, road);
  if (o->Claim) {
    ClaimPrinter printer(*hub);
    Repeat(o->Replay, "the claim sent again", [&](int) {
      printer.Start();
      std::optional<CloudCodeManager::CallResult> reply;
      auto answered = CloudCodeManager::OnFunctionAnswered.Subscribe(
          [&](const std::string& function, const CloudCodeManager::CallResult& r) {
            if (function == "claimTrophyRoad") reply = r;
          });
      rewards->ClosePanel();
      const size_t step = static_cast<size_t>(*o->Claim);
      if (step < panel->State().Rows.size() && panel->State().Rows[step].State == PassRewardUIObject::Look::Claimable) {
        std::printf("Claim pressed on step %d\n", *o->Claim);
        panel->ClaimReward(*o->Claim);
      } else {
        std::printf("The road does not offer step %d; the claim is sent anyway\n", *o->Claim);
        flow->ClaimTrophyRoad(*o->Claim);
      }
      GameApp::Pump([&] { return reply.has_value() && flow->PendingClaim().IsDone(); });
      GameApp::Pump([] { return false; }, 0.5);
      if (reply && reply->Reply.is_object())
        std::printf("Status %s: %s\n", reply->Reply.value("status", engine::Json(0)).dump().c_str(),
                    reply->Reply.value("message", std::string()).c_str());
      else
        std::printf("No answer: %s\n", reply ? reply->Error.c_str() : "the call was not made");
      PrintRewardPanel(*rewards, reply && reply->Replayed);
      printer.Print();
    });
    PrintRoad(*panel, road);
  }
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("trophy-road", (UsageOf<Options, Table>), RunTrophyRoad);
