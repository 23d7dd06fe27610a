// `game quests [--claim LIST:I] [--replay]` loads the player as `game records` does and shows the
// season quests panel as a player meets it: the session's daily and weekly lists as stored for their
// period (the design's until one is stored), the hunt and co-op lists, each quest with its progress
// from the quest record, its required amount, its reward and whether it is claimable or claimed. --claim has the
// service grant quest I of LIST (daily, weekly, hunt or coop) and prints its reply, the reward panel, the balances and
// the ledger rows; --replay sends the same grant again: nothing moves.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "common/GameDataManager.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "progression/SPQuestControl.h"
#include "records/CloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RefreshCloudSaveDataController.h"

namespace {

using namespace claimreport;

struct Options {
  std::optional<int> List;  // QuestSaveType: 1 daily, 2 weekly, 3 co-op, 4 hunt
  int Quest = 0;
  bool Replay = false;
  BootSpec Boot;
};

std::optional<int> ListFrom(const std::string& name) {
  if (name == "daily") return 1;
  if (name == "weekly") return 2;
  if (name == "coop") return 3;
  if (name == "hunt") return 4;
  return std::nullopt;
}

OptionTable Table(Options& o) {
  OptionTable t;
  t.Text("--claim", "LIST:I", "claim quest I of the daily, weekly, hunt or coop list",
         [&o](const std::string& text) -> std::string {
           auto colon = text.find(':');
           o.List = colon == std::string::npos ? std::nullopt : ListFrom(text.substr(0, colon));
           if (!o.List || !engine::TryParseInt(text.substr(colon + 1), o.Quest) || o.Quest < 0)
             return "--claim takes LIST:I, LIST one of daily, weekly, hunt, coop";
           return "";
         })
      .Flag("--replay", "send the grant again", [&o] { o.Replay = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("quests", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

const char* ListName(int list) {
  switch (list) {
    case 1:
      return "Daily";
    case 2:
      return "Weekly";
    case 3:
      return "Co-op";
    default:
      return "Hunt";
  }
}

// A list as the player sees it, and the period a daily or weekly one is stored for.
QuestsData ListOf(CloudSaveController& hub, int list, std::string& period) {
  QuestsData quests;
  const auto type = static_cast<Enums::QuestSaveType>(list);
  if (GameDataManager* data = GameDataManager::Instance())
    for (const QuestsData& q : data->Content().QuestsDatas)
      if (q.QuestSaveType == type) quests = q;
  if (list > 2 || !hub.RefreshDataController) return quests;
  CS_RefreshData entry =
      hub.RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Quest, static_cast<Enums::Recurrence>(list));
  period = entry.RefreshTime.value_or("");
  if (entry.RefreshSaveData && !entry.RefreshSaveData->empty())
    if (auto stored = engine::json::Parse(*entry.RefreshSaveData)) {
      QuestsData copy;
      if (engine::json::ReadValue(*stored, copy)) quests.QuestInfos = copy.QuestInfos;
    }
  return quests;
}

int RunQuests(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game quests: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub) {
    std::fprintf(stderr, "game quests: the records did not load\n");
    GameApp::Shutdown();
    return 1;
  }
  ProgressionFlow* flow = ProgressionFlow::Ensure();
  RewardManager* rewards = RewardManager::Ensure();
  SPQuestControl* panel = claimreport::MenuPanel<SPQuestControl>();
  panel->Open();
  // The daily and weekly lists come from the service for their period.
  GameApp::Pump([flow] {
    return flow->PendingQuestList(Enums::Recurrence::Daily).IsDone() &&
           flow->PendingQuestList(Enums::Recurrence::Weekly).IsDone();
  });
  auto print = [panel] {
    const SPQuestControl::View& v = panel->State();
    std::printf("Quests: %d claimable\n", v.TotalClaimable);
    for (const SPQuestControl::Section& section : v.Sections) {
      const int list = static_cast<int>(section.SaveType);
      std::printf("%s quests%s%s, %d claimable:\n", ListName(list),
                  section.Period.empty() ? "" : (" (period " + section.Period + ")").c_str(),
                  section.Timed ? (", renews in " + section.TimeText).c_str() : "", section.Claimable);
      for (size_t i = 0; i < section.Rows.size(); ++i) {
        const SPQuestControl::Row& r = section.Rows[i];
        std::printf("  %zu  %-28s %-7s %s%s\n", i, r.Description.c_str(), r.Progress.c_str(), r.Reward.c_str(),
                    r.Claimed     ? "  (claimed)"
                    : r.Claimable ? "  (claimable)"
                                  : "");
      }
    }
  };
  print();
  if (o->List) {
    std::string period;
    QuestsData quests = ListOf(*hub, *o->List, period);
    int section = -1;
    for (size_t i = 0; i < panel->State().Sections.size(); ++i)
      if (static_cast<int>(panel->State().Sections[i].SaveType) == *o->List) section = static_cast<int>(i);
    ClaimPrinter printer(*hub);
    Repeat(o->Replay, "the grant sent again", [&](int pass) {
      printer.Start();
      rewards->ClosePanel();
      const auto& rows = panel->State().Sections[static_cast<size_t>(section)].Rows;
      if (pass == 0 && static_cast<size_t>(o->Quest) < rows.size() && rows[static_cast<size_t>(o->Quest)].Claimable) {
        std::printf("Claim pressed on %s quest %d\n", ListName(*o->List), o->Quest);
        panel->ClaimReward(section, o->Quest);
      } else {
        std::printf("The panel does not offer that quest now; the grant is sent anyway\n");
        QuestInfo quest;
        if (static_cast<size_t>(o->Quest) < quests.QuestInfos.size())
          quest = quests.QuestInfos[static_cast<size_t>(o->Quest)];
        flow->ClaimQuest(*o->List, period, o->Quest, quest);
      }
      GameApp::Pump([flow] { return flow->PendingClaim().IsDone(); });
      GameApp::Pump([] { return false; }, 0.5);
      PrintGrant(*rewards);
      printer.Print();
    });
    panel->UpdatePanel();
    print();
  }
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("quests", (UsageOf<Options, Table>), RunQuests);
