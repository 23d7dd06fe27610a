// `game pass [--claim STEP [--premium]] [--at DATE [--accept]] [--replay]` loads the player as
// `game records` does and shows the season pass as a player meets it: the season in force and its
// countdown, the battle tokens and the last tier they satisfy, both tracks with their thresholds,
// rewards and claimed flags. --claim sends one step's claim and prints the reply, what the panel
// shows, the flags, the balances and the ledger rows. --at runs on that date (UTC): a new season
// is taken (the service resets the battle tokens) and the ended season's unclaimed tiers are
// offered (offer 9); --accept has the service pay them. --replay sends the same call again: nothing
// moves.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ClaimReport.h"
#include "GameApp.h"
#include "GameCommand.h"
#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "progression/PassRewardUIObject.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "progression/SeasonChange.h"
#include "progression/SeasonPassControl.h"
#include "progression/SeasonPassOffers.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/SeasonPassProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using namespace claimreport;

struct Options {
  std::optional<int> Claim;
  bool Premium = false;
  std::optional<engine::DateTime> At;
  bool Accept = false;
  bool Replay = false;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  t.Int("--claim", "STEP", "claim a step of the season in force",
        [&o](int n) {
          o.Claim = n;
          return n < 0 ? "--claim takes a step from 0" : "";
        })
      .Flag("--premium", "claim on the premium track", [&o] { o.Premium = true; })
      .Text("--at", "DATE", "run on DATE (yyyy-MM-dd, UTC)",
            [&o](const std::string& text) -> std::string {
              o.At = engine::DateTime::Parse(text);
              return o.At ? "" : "--at takes a date such as 2027-01-02";
            })
      .Flag("--accept", "accept the ended season's payout (offer 9)", [&o] { o.Accept = true; })
      .Flag("--replay", "send the claim or the payout again", [&o] { o.Replay = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("pass", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

std::vector<bool> Flags(SeasonPassProgressDataController& pass, int season, int track) {
  SingleSeasonData* s = pass.GetPlayerProgressData(season);
  SingleSeasonTrackData* t = s ? pass.GetTrackProgress(*s, track) : nullptr;
  return t && t->Progress ? *t->Progress : std::vector<bool>{};
}

std::string StepReward(const SingleRewardContent* content) {
  if (!content) return "no reward";
  if (content->Reward.empty()) return "a " + engine::EnumToString(content->RewardContentType);
  return RewardsText(content->Reward);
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

// An ended season's tracks as the records hold them (the panel shows only the season in force).
void PrintTracks(CloudSaveController& hub, int season) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const RewardPath free = remote->GetSeasonPassData(season, 0);
  for (int track : {0, 1}) {
    const RewardPath path = remote->GetSeasonPassData(season, track);
    const std::vector<bool> flags = Flags(*hub.SeasonPassProgressController, season, track);
    std::printf("%s track (%d steps):\n", track == 0 ? "Free" : "Premium", path.GetStepCount());
    for (int i = 0; i < path.GetStepCount(); ++i) {
      const bool claimed = static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)];
      std::printf("  %2d  %4d tokens  %-10s %s\n", i, free.GetRoadValue(i).value_or(0),
                  claimed ? "claimed" : "unclaimed", StepReward(path.GetPathReward(i)).c_str());
    }
  }
}

// What the season-pass panel shows.
void PrintPanelView(const SeasonPassControl& panel) {
  const SeasonPassControl::View& v = panel.State();
  if (!v.SeasonShown) {
    std::printf("Season pass: no season shown\n");
    return;
  }
  std::printf("Season pass: season %d, \"%s\" left, battle tokens %s, tier %s, %d claimable%s\n", v.Season,
              v.DateText.c_str(), v.PointsText.c_str(), v.TierText.c_str(), v.ClaimNotifCount,
              v.ClaimingShown ? ", \"Claiming Reward\" shown" : "");
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  for (int track : {0, 1}) {
    const std::vector<PassRewardUIObject::View>& rows = track == 0 ? v.Free : v.Premium;
    const RewardPath path = remote->GetSeasonPassData(v.Season, track);
    std::printf("%s track (%zu steps):\n", track == 0 ? "Free" : "Premium", rows.size());
    for (const PassRewardUIObject::View& row : rows)
      std::printf("  %2d  %4d tokens  %-10s %s%s\n", row.Index, row.Threshold, LookName(row.State),
                  StepReward(path.GetPathReward(row.Index)).c_str(),
                  row.Value.empty() ? "" : (" (shown " + row.Value + ")").c_str());
  }
}

void PrintPanel(const RewardManager& rewards) {
  std::printf("Reward panel:");
  for (const SingleReward& r : rewards.ShownReward().Reward) std::printf(" %s", RewardsText({r}).c_str());
  std::printf("\n");
}

int RunPass(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  if (o->At) o->Boot.Prepared = [at = *o->At] { engine::DateTime::SetUtcStart(at); };
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game pass: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!hub || !code || !hub->SeasonPassProgressController || !RemoteConfigDataManager::Instance()) {
    std::fprintf(stderr, "game pass: the cloud services did not start\n");
    GameApp::Shutdown();
    return 1;
  }
  auto refusals = CloudCodeManager::OnFunctionAnswered.Subscribe(
      [](const std::string& function, const CloudCodeManager::CallResult& r) {
        if (!r.Ok() || (r.Reply.is_object() && r.Reply.value("status", 200) != 200))
          std::printf("Refused: %s: %s\n", function.c_str(),
                      r.Reply.is_object() && r.Reply.contains("message") && r.Reply["message"].is_string()
                          ? r.Reply["message"].get<std::string>().c_str()
                          : r.Error.c_str());
      });

  const SeasonChange::Result change = SeasonChange::Check();
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Pump([] { return false; }, 0.5);
  if (change.Kind == SeasonChange::Outcome::NoSeason) {
    std::printf("No season: %s (season %d kept)\n", change.Why.c_str(), change.OldSeason);
    GameApp::Shutdown();
    return 0;
  }
  const int season = change.NewSeason;
  if (change.Kind == SeasonChange::Outcome::Changed)
    std::printf("Season changed from %d to %d: battle tokens reset by the service\n", change.OldSeason, season);
  const ::SeasonData* data = GameDataManager::Instance() ? GameDataManager::Instance()->GetCurrentSeason() : nullptr;
  std::printf("Season %d%s, ends in %s\n", season, data ? (" : " + data->SeasonName).c_str() : "",
              Utilities::GetRemainingTimeInString(static_cast<int>(SeasonChange::SecondsLeft(season)), true).c_str());

  RewardManager* rewards = RewardManager::Ensure();
  ClaimPrinter printer(*hub);
  auto settle = [&] {
    GameApp::Pump([] { return false; }, 0.5);
    GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  };

  if (change.Kind == SeasonChange::Outcome::Changed) {
    const int ended = change.OldSeason;
    std::printf("Offer 9: the rewards of season %d left unclaimed\n", ended);
    PrintTracks(*hub, ended);
    if (o->Accept) {
      ProgressionFlow::Ensure();
      SeasonPassOffers* offer = SeasonPassOffers::Create(engine::GameObject::Create("Popups")->GetTransform());
      Repeat(o->Replay, "the payout accepted again", [&](int) {
        offer->Initialize(9, "Season " + std::to_string(ended));
        std::printf("Season-end pop-up: offer %d, \"%s\"%s; accept pressed\n", offer->State().OfferType,
                    offer->State().Label.c_str(),
                    offer->State().HeroName.empty() ? "" : (", hero " + offer->State().HeroName).c_str());
        offer->AcceptPressed();
        GameApp::Pump([rewards] { return rewards->PendingGrant().IsDone(); });
        settle();
        if (rewards->LastGrantReplayed() && !rewards->IsRewardPanelOpen())
          PrintGrantReplayed();
        else if (rewards->LastGrantPaid())
          PrintPanel(*rewards);
        printer.Print();
      });
    }
  }

  ProgressionFlow* flow = ProgressionFlow::Ensure();
  SeasonPassControl* panel = claimreport::MenuPanel<SeasonPassControl>();
  panel->Open();
  PrintPanelView(*panel);
  if (o->Claim) {
    const int track = o->Premium ? 1 : 0;
    Repeat(o->Replay, "the claim sent again", [&](int) {
      int closed = 0, replayed = 0;
      auto overlay = CloudCodeManager::OnClaimProcessingEnded.Subscribe([&] { ++closed; });
      auto again = CloudCodeManager::OnClaimReplayed.Subscribe([&](const std::string&) { ++replayed; });
      rewards->ClosePanel();
      const std::vector<PassRewardUIObject::View>& rows = o->Premium ? panel->State().Premium : panel->State().Free;
      const size_t step = static_cast<size_t>(*o->Claim);
      if (step < rows.size() && rows[step].State == PassRewardUIObject::Look::Claimable) {
        std::printf("Claim pressed on %s tier %d\n", o->Premium ? "premium" : "free", *o->Claim);
        panel->ClaimReward(*o->Claim, o->Premium);
        std::printf("Row %d now %s, \"Claiming Reward\" %s\n", *o->Claim,
                    LookName((o->Premium ? panel->State().Premium : panel->State().Free)[step].State),
                    panel->State().ClaimingShown ? "shown" : "hidden");
      } else {
        std::printf("The pass does not offer tier %d; the claim is sent anyway\n", *o->Claim);
        flow->ClaimSeasonPass(season, *o->Claim, track);
      }
      GameApp::Pump([&] { return flow->PendingClaim().IsDone(); });
      settle();
      std::printf("Claiming Reward closed: %s\n", closed > 0 ? "yes" : "no");
      PrintRewardPanel(*rewards, replayed > 0);
      printer.Print();
    });
  }
  panel->UpdatePanel();
  PrintPanelView(*panel);
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("pass", (UsageOf<Options, Table>), RunPass);
