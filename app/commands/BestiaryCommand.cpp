// `game bestiary [--tab daily|weekly] [--claim SPECIES:M] [--replay]` loads the player as `game
// records` does and shows the bestiary panel as a player meets it: the general list's species under
// their zones, each with its stars, its kills against the next milestone and its reward, the tabs'
// trophy locks, and each open tab's list for its period with the time left. --claim has the service
// grant milestone M of the species (by its enum number) in the general list, or with --tab in that
// tab's list, and prints its reply, the reward panel, the balances and the ledger rows; --replay
// sends the same grant again: nothing moves.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "common/Utilities.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "progression/BestiaryUIControl.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using namespace claimreport;

struct Options {
  // General means that no --tab was given, and the claim then goes to the general list.
  Enums::Recurrence Tab = Enums::Recurrence::General;
  std::optional<int> Species;
  int Milestone = 0;
  bool Replay = false;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  // "12:3" gives species 12 and milestone 3, while "12", "a:3" and "-1:2" are refused. The colon
  // is tested first, so the two halves are cut only at a real position. Milestones count from 0.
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
      .Text("--tab", "daily|weekly", "claim from the daily or weekly tab's list",
            [&o](const std::string& text) -> std::string {
              if (text == "daily")
                o.Tab = Enums::Recurrence::Daily;
              else if (text == "weekly")
                o.Tab = Enums::Recurrence::Weekly;
              else
                return "--tab takes daily or weekly";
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

// Returns 2 for bad options and 1 when the boot or the records fail. A refused grant is part of
// the report and still ends with 0.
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
  // The boot has succeeded by this point, so leaving early has to go through Shutdown, unlike the
  // return above.
  if (!hub || !remote || !hub->BestiaryDataController) {
    std::fprintf(stderr, "game bestiary: the records did not load\n");
    GameApp::Shutdown();
    return 1;
  }
  const auto& list = remote->BestiaryRewardData.BestiaryGeneralData;
  ProgressionFlow* flow = ProgressionFlow::Ensure();
  RewardManager* rewards = RewardManager::Ensure();
  BestiaryUIControl* panel = claimreport::MenuPanel<BestiaryUIControl>();
  panel->Open();
  // The open tabs' lists come from the service for their period.
  GameApp::Pump([flow] {
    // Both lists are awaited together. The result of the wait is not checked, because an open tab
    // whose list did not arrive is reported as such by the print below.
    return flow->PendingBestiaryList(Enums::Recurrence::Daily).IsDone() &&
           flow->PendingBestiaryList(Enums::Recurrence::Weekly).IsDone();
  });
  // Prints a zone heading whenever the zone differs from the row before, which relies on rows
  // arriving grouped: Forest, Forest, then another zone gives two headings, but a zone that comes
  // back later would be headed again. The first flag is needed because zone starts as Forest, and
  // a list opening with Forest would otherwise get no heading.
  auto printRows = [](const std::vector<BestiaryUIControl::Row>& rows) {
    Enums::EnemyZone zone = Enums::EnemyZone::Forest;
    bool first = true;
    for (const BestiaryUIControl::Row& r : rows) {
      if (first || r.Zone != zone) std::printf(" %s\n", engine::EnumToString(r.Zone).c_str());
      first = false;
      zone = r.Zone;
      std::printf("  %-8s stars %d/%d  ", engine::EnumToString(r.Species).c_str(), r.Claimed, r.Milestones);
      // The order matters: a finished species shows neither kills nor reward, and a never hunted
      // one is caught before its progress is printed.
      if (r.Done)
        std::printf("every milestone claimed\n");
      else if (r.NewHunter)
        std::printf("HUN3 (never hunted)\n");
      else
        std::printf("%s kills  %s%s\n", r.Progress.c_str(), r.Reward.c_str(), r.Ready ? "  (claimable)" : "");
    }
  };
  // Reads the panel's state afresh on each call, so the same lambda serves for the listing before
  // the claim and the one after it.
  auto print = [panel, &printRows] {
    const BestiaryUIControl::View& v = panel->State();
    std::printf("Bestiary (general list, %zu species, %d claimable; daily tab %s at %s trophies, weekly %s at %s):\n",
                v.Rows.size(), v.ClaimNotifCount, v.DailyUnlocked ? "open" : "locked", v.DailyLockText.c_str(),
                v.WeeklyUnlocked ? "open" : "locked", v.WeeklyLockText.c_str());
    printRows(v.Rows);
    // The tab is told apart by its address within the View, which selects both its name and its
    // lock. A locked tab is skipped without a line, since the heading has already called it
    // locked.
    for (const auto* tab : {&v.Daily, &v.Weekly}) {
      const char* name = tab == &v.Daily ? "Daily" : "Weekly";
      if (!(tab == &v.Daily ? v.DailyUnlocked : v.WeeklyUnlocked)) continue;
      if (!tab->Loaded) {
        std::printf("%s tab: no list (the service did not answer)\n", name);
        continue;
      }
      std::printf("%s tab (period from %s, %s left, %zu tasks, %d claimable):\n", name, tab->Period.c_str(),
                  Utilities::GetRemainingTimeInString(tab->SecondsLeft, true).c_str(), tab->Rows.size(),
                  tab->Claimable);
      printRows(tab->Rows);
    }
  };
  print();
  if (o->Species) {
    ClaimPrinter printer(*hub);
    SingleReward reward;
    // Stays -1 when the species is not in the chosen list; no row is then expected to match, and
    // the grant goes straight to the service.
    int index = -1;
    const bool general = o->Tab == Enums::Recurrence::General;
    const BestiaryUIControl::TimedTab& tab =
        o->Tab == Enums::Recurrence::Daily ? panel->State().Daily : panel->State().Weekly;
    // Copied once before the passes, so the replay names the same period as the first grant even
    // if the panel's list changes in between. The general list has no period and sends an empty
    // one.
    const std::string period = general ? std::string() : tab.Period;
    // In the general list the index is the species' position and the reward is looked up by
    // milestone; a milestone beyond the species' count leaves the reward empty. A tab can hold
    // several rows of one species, and the lowest Index wins: 4 and 2 give 2. The reward stays
    // empty for tabs.
    if (general) {
      for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(list[i].EnemyType) == *o->Species) {
          index = static_cast<int>(i);
          if (o->Milestone < list[i].GetMilestoneCount()) reward = list[i].Rewards[static_cast<size_t>(o->Milestone)];
        }
    } else {
      for (const BestiaryUIControl::Row& r : tab.Rows)
        if (static_cast<int>(r.Species) == *o->Species && (index < 0 || r.Index < index)) index = r.Index;
    }
    Repeat(o->Replay, "the grant sent again", [&](int pass) {
      // A fresh snapshot per pass makes the replay's balances start from what the first grant
      // left.
      printer.Start();
      rewards->ClosePanel();
      // Looked up again in each pass, because the grant before may have changed the panel's rows.
      const std::vector<BestiaryUIControl::Row>& rows =
          general ? panel->State().Rows
                  : (o->Tab == Enums::Recurrence::Daily ? panel->State().Daily.Rows : panel->State().Weekly.Rows);
      const auto row =
          std::find_if(rows.begin(), rows.end(), [&](const BestiaryUIControl::Row& r) { return r.Index == index; });
      // Claimed is the number of milestones already taken, so it equals the index of the next one:
      // with 2 claimed, only milestone 2 can be pressed. Pass 1 skips the panel by design and
      // repeats the grant directly.
      if (pass == 0 && row != rows.end() && row->Ready && row->Claimed == o->Milestone) {
        std::printf("Claim pressed on %s milestone %d\n", engine::EnumToString(row->Species).c_str(), o->Milestone);
        panel->ClaimReward(o->Tab, index);
      } else {
        std::printf("The bestiary does not offer that milestone now; the grant is sent anyway\n");
        flow->ClaimBestiary(static_cast<int>(o->Tab), period, *o->Species, o->Milestone, reward);
      }
      GameApp::Pump([flow] { return flow->PendingClaim().IsDone(); });
      // The condition is never true, so this runs for the full half second and gives work that
      // follows the claim time to arrive before the balances are printed.
      GameApp::Pump([] { return false; }, 0.5);
      PrintGrant(*rewards);
      printer.Print();
    });
    // The panel has to be refreshed first, or the second listing could show the rows as they stood
    // before the claim.
    panel->UpdatePanel();
    print();
  }
  // Pending saves are given the chance to finish before the shutdown.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("bestiary", (UsageOf<Options, Table>), RunBestiary);
