// `game bestiary [--claim SPECIES:M] [--replay]` loads the player as `game records` does and shows
// the general bestiary list as a player meets it: each species by zone order of the remote list,
// its kills from the bestiary record, the next milestone and its reward. --claim has the service
// grant milestone M of the species (by its enum number) and prints its reply, the reward panel,
// the balances and the ledger rows; --replay sends the same grant again: nothing moves. The daily
// and weekly tabs claim the same way with their list number; the service does not check them yet.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Numbers.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using namespace claimreport;

struct Options {
  std::optional<int> Species;
  int Milestone = 0;
  bool Replay = false;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  t.Text("--claim", "SPECIES:M", "claim milestone M of a species of the general list",
         [&o](const std::string& text) -> std::string {
           auto colon = text.find(':');
           int species = 0;
           if (colon == std::string::npos || !engine::TryParseInt(text.substr(0, colon), species) ||
               !engine::TryParseInt(text.substr(colon + 1), o.Milestone) || species < 0 || o.Milestone < 0)
             return "--claim takes SPECIES:M, two whole numbers";
           o.Species = species;
           return "";
         })
      .Flag("--replay", "send the grant again", [&o] { o.Replay = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("bestiary", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

int RunBestiary(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game bestiary: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!hub || !remote || !hub->BestiaryDataController) {
    std::fprintf(stderr, "game bestiary: the records did not load\n");
    GameApp::Shutdown();
    return 1;
  }
  const auto& list = remote->BestiaryRewardData.BestiaryGeneralData;
  std::printf("Bestiary (general list, %zu species):\n", list.size());
  for (const BestiaryData& d : list) {
    CS_BestiaryData held = hub->BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::General, d.EnemyType);
    const int m = held.ClaimCount;
    if (m >= d.GetMilestoneCount()) {
      std::printf("  %-8s %5d kills  every milestone claimed\n", engine::EnumToString(d.EnemyType).c_str(),
                  held.HuntCount);
      continue;
    }
    const int target = d.HuntCount[static_cast<size_t>(m)];
    std::printf("  %-8s %5d/%d kills  milestone %d: %s%s\n", engine::EnumToString(d.EnemyType).c_str(), held.HuntCount,
                target, m, RewardsText({d.Rewards[static_cast<size_t>(m)]}).c_str(),
                held.HuntCount >= target ? "  (claimable)" : "");
  }
  if (o->Species) {
    RewardManager* rewards = RewardManager::Ensure();
    int64_t ledgerFrom = LastLedgerId();
    SingleRewardContent bundle;
    bundle.RewardContentType = Enums::RewardContentType::Single;
    for (const BestiaryData& d : list)
      if (static_cast<int>(d.EnemyType) == *o->Species && o->Milestone < d.GetMilestoneCount())
        bundle.Reward.push_back(d.Rewards[static_cast<size_t>(o->Milestone)]);
    for (int pass = 0; pass < (o->Replay ? 2 : 1); ++pass) {
      if (pass == 1) std::printf("Replay: the grant sent again\n");
      Balances before = Snapshot(*hub);
      const std::string key = "0//" + std::to_string(*o->Species) + "/" + std::to_string(o->Milestone);
      rewards->GainKeyedReward(bundle, true, RewardManager::RewardSource::BESTIARY, key,
                               {{"list", 0}, {"species", *o->Species}, {"milestone", o->Milestone}});
      GameApp::Pump([rewards] { return rewards->PendingGrant().IsDone(); });
      GameApp::Pump([] { return false; }, 0.5);
      if (rewards->LastGrantPaid())
        std::printf("Reward panel: %s\n", RewardsText(rewards->ShownReward().Reward).c_str());
      else
        std::printf("Refused (status %d): nothing was paid\n", rewards->LastGrantStatus());
      PrintBalances("before", before);
      PrintBalances("after", Snapshot(*hub));
      PrintLedger(ledgerFrom, cloud::Authentication::PlayerId());
      ledgerFrom = LastLedgerId();
    }
  }
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("bestiary", (UsageOf<Options, Table>), RunBestiary);
