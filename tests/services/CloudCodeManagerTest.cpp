// The server-side function client: the claim status table (200, 666 with its re-reads, each
// refusal code with its local undo, any other code), the bank change with its undo, the dollar
// credit, server time with its local fallback, and the refresh timers across expiry with their
// one-write-at-a-time rule.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Time.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "server/RefreshTimeFunctions.h"

using namespace recordstest;

namespace {

class CloudCodeManagerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(30);
    _subs += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe([this] { ++BankEvents; });
    _subs += CloudSaveController::OnUSDDataUpdated.Subscribe([this] { ++UsdEvents; });
    _subs += CloudSaveController::OnCashRallyDataUpdated.Subscribe([this] { ++CashRallyEvents; });
  }
  CloudCodeManager& Code() { return *CloudCodeManager::Instance(); }
  TrophyRoadProgressDataController& Road() { return *Hub().TrophyRoadProgressController; }
  // Trophies come from the server (the bank's counters are its own), then the bank is re-read.
  void GiveTrophies(int trophies) {
    EarnCounters(trophies, 0);
    ASSERT_EQ(Await(Hub().BankDataController->UpdateData()), RecordReadOutcome::Fresh);
    BankEvents = 0;
  }
  bool StoredFlag(int step) {
    auto road = Stored("Player_Trophy_Road_Data");
    return road && (*road)["Progress"].size() > static_cast<size_t>(step) && (*road)["Progress"][step].get<bool>();
  }
  // Lets the handler's re-reads (not all awaited) finish.
  void Settle() { engine::Engine::StepFrames(60); }

  int BankEvents = 0, UsdEvents = 0, CashRallyEvents = 0;
  engine::Subscriptions _subs;
};

TEST_F(CloudCodeManagerTest, AGrantedTrophyStepRereadsWhatItsRewardsTouchThenTheRoad) {
  GiveTrophies(10);
  Road().SetTrophyRoadLocal(0, true);
  Await(Code().CloudCodeClaimTrophyRoad("0"));
  Settle();
  // Step 0 pays gold: the bank is re-read (and announces it), the road is read back from the server.
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, 100);
  EXPECT_EQ(BankEvents, 1);
  EXPECT_EQ(UsdEvents, 0);
  EXPECT_TRUE(Road().IsPlayerClaimed(0));
  EXPECT_TRUE(StoredFlag(0));
}

TEST_F(CloudCodeManagerTest, ATimedOutTrophyClaimCountsAsGrantedAndRereads) {
  GiveTrophies(10);
  Service().Faults().SetTimeout("claimTrophyRoad");
  engine::LogCapture log;
  Road().SetTrophyRoadLocal(1, true);
  Await(Code().CloudCodeClaimTrophyRoad("1"));
  Service().Faults().Clear();
  Settle();
  EXPECT_TRUE(log.Contains("Trophy road claiming timed out. "));
  EXPECT_TRUE(log.Contains("Trophy road claiming completed with result: 666"));
  // The server applied the claim although its answer never came: the re-reads show it.
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerDiamond, 6);
  EXPECT_TRUE(Road().IsPlayerClaimed(1));
}

TEST_F(CloudCodeManagerTest, EachRefusalUndoesTheLocalMarkAndAnyOtherCodeDoesNothing) {
  struct Case {
    int Status;
    bool StillMarked;
  };
  const Case cases[] = {{204, false}, {402, false}, {403, false}, {404, false}, {409, false},
                        {423, false}, {429, false}, {405, true},  {500, true}};
  for (const Case& c : cases) {
    Service().Faults().SetStatus("claimTrophyRoad", c.Status);
    Road().SetTrophyRoadLocal(3, true);
    int bankBefore = BankEvents;
    Await(Code().CloudCodeClaimTrophyRoad("3"));
    Settle();
    EXPECT_EQ(Road().IsPlayerClaimed(3), c.StillMarked) << c.Status;
    EXPECT_EQ(BankEvents, bankBefore) << c.Status;  // nothing re-read
    EXPECT_FALSE(StoredFlag(3)) << c.Status;
  }
}

TEST_F(CloudCodeManagerTest, TheServerRefusesAStepThePlayerHasNotReached) {
  GiveTrophies(10);
  Road().SetTrophyRoadLocal(19, true);
  Await(Code().CloudCodeClaimTrophyRoad("19"));
  Settle();
  EXPECT_FALSE(Road().IsPlayerClaimed(19));
  EXPECT_FALSE(StoredFlag(19));
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, 0);
}

TEST_F(CloudCodeManagerTest, TheSameMatchEndSentTwiceIsRecordedOnce) {
  // The settlement's statistics line ends the match, then its "matchEnded" says the same: answered as
  // recorded, never an error, and the match counts once.
  ASSERT_TRUE(Call("matchStarted", {{"matchId", "m-2"}, {"mode", 0}}).IsSuccess());
  AdvanceServiceClock(90);
  ASSERT_TRUE(Call("matchEnded", {{"matchId", "m-2"}, {"won", false}}).IsSuccess());
  EXPECT_TRUE(Call("matchEnded", {{"matchId", "m-2"}, {"won", false}}).IsSuccess());
  Await(Code().CloudCodeClaimCashRally(0, 0.05f));
  Settle();
  EXPECT_TRUE(Hub().CashRallyProgressController->IsCashRallyTaskClaimed(0));
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.05f, 1e-6) << "one match, one task paid";
}

TEST_F(CloudCodeManagerTest, CashRallyStatusesDecideWhatIsReread) {
  // Task 0 (play one match in any mode) pays its configured price whatever amount is sent, once the
  // service saw a match start and end.
  ASSERT_TRUE(Call("matchStarted", {{"matchId", "m-1"}, {"mode", 0}}).IsSuccess());
  AdvanceServiceClock(90);
  ASSERT_TRUE(Call("matchEnded", {{"matchId", "m-1"}, {"won", false}}).IsSuccess());
  CashRallyEvents = 0;
  Await(Code().CloudCodeClaimCashRally(0, 99.0f));
  Settle();
  EXPECT_TRUE(Hub().CashRallyProgressController->IsCashRallyTaskClaimed(0));
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.05f, 1e-6);
  EXPECT_EQ(UsdEvents, 1);
  EXPECT_EQ(CashRallyEvents, 1);

  // The same claim again gets its first answer (200, both re-read) and pays nothing more.
  Await(Code().CloudCodeClaimCashRally(0, 0.05f));
  Settle();
  EXPECT_EQ(UsdEvents, 2);
  EXPECT_EQ(CashRallyEvents, 2);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.05f, 1e-6);

  // Not finished: 422, only the cash-rally record is re-read.
  Await(Code().CloudCodeClaimCashRally(2, 0.1f));
  Settle();
  EXPECT_EQ(UsdEvents, 2);
  EXPECT_EQ(CashRallyEvents, 3);

  // A time-out or any other failure may have been granted: both are re-read.
  Service().Faults().SetTimeout("claimRallyCashTask");
  engine::LogCapture log;
  Await(Code().CloudCodeClaimCashRally(1, 0.05f));
  Settle();
  EXPECT_TRUE(log.Contains("Cash Rally claiming timed out. "));
  EXPECT_EQ(UsdEvents, 3);
  EXPECT_EQ(CashRallyEvents, 4);

  Service().Faults().Clear();
  Service().Faults().SetStatus("claimRallyCashTask", 500);
  Await(Code().CloudCodeClaimCashRally(1, 0.05f));
  Settle();
  EXPECT_EQ(UsdEvents, 3);
  EXPECT_EQ(CashRallyEvents, 4);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.05f, 1e-6);
}

TEST_F(CloudCodeManagerTest, BankChangesAreAppliedLocallyAndConfirmedOrUndone) {
  auto* bank = Hub().BankDataController;
  bank->AddRewardBankData(Enums::RewardType::Gold, 50.9f, true);
  EXPECT_EQ(bank->BankData.Data.PlayerGold, 50);  // at once, truncated
  EXPECT_EQ(BankEvents, 1);
  Settle();
  EXPECT_EQ(BankEvents, 2);  // confirmed: re-read
  EXPECT_EQ((*Stored("Player_Bank_Data"))["PlayerGold"], 50);

  // A debit the server will not take below zero is undone locally, with the event again.
  bank->AddRewardBankData(Enums::RewardType::Gold, -500, true);
  EXPECT_EQ(bank->BankData.Data.PlayerGold, -450);
  Settle();
  EXPECT_EQ(bank->BankData.Data.PlayerGold, 50);
  EXPECT_EQ(BankEvents, 4);

  // Amounts below 0.0001 do nothing at all.
  bank->AddRewardBankData(Enums::RewardType::Gold, 0.00005f, true);
  EXPECT_EQ(BankEvents, 4);
}

TEST_F(CloudCodeManagerTest, ARefusedDollarBankChangeNeverTakesDollarsAway) {
  EarnDollars(0.25);
  ASSERT_EQ(Await(Hub().USDDataController->UpdateData()), RecordReadOutcome::Fresh);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.25f, 1e-6);
  // A reward's dollars name no source the service holds: refused, and nothing is taken either, even
  // by a server that refuses the bank call for dollars.
  Service().Faults().SetStatus("updateBankData", 200, engine::Json(false));
  Hub().BankDataController->AddRewardBankData(Enums::RewardType::USD, 0.5f, true);
  Settle();
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.25f, 1e-6);
  auto ledger = Call("test_ledger", {{"balance", "Player_USD_Balance"}});
  EXPECT_EQ(ledger.Reply["rows"], 1);
  EXPECT_NEAR(ledger.Reply["sum"].get<double>(), 0.25, 1e-9);
}

TEST_F(CloudCodeManagerTest, ServerTimeFallsBackToLocalUtcInTheGeneralPattern) {
  std::string server = Await(Code().GetTime());
  EXPECT_EQ(server, engine::DateTime::UtcNow().ToString());
  Service().Faults().SetOffline(true);
  engine::LogCapture log;
  std::string local = Await(Code().GetTime());
  EXPECT_TRUE(log.Contains("Get time error: Returning local Utcnow"));
  EXPECT_EQ(local, engine::DateTime::UtcNow().ToGeneralString());
  auto parsed = engine::DateTime::Parse(local);
  ASSERT_TRUE(parsed);
}

TEST_F(CloudCodeManagerTest, RefreshTimersRunToTheEndOfTheirPeriodAndExpire) {
  auto none = Await(Code().GetRefreshData(Enums::RefreshTypes::Shop, Enums::Recurrence::Daily));
  EXPECT_EQ(none.TimeRemaining, RefreshTimeFunctions::NoTimerSeconds);
  EXPECT_FALSE(none.HasExpired);

  CS_RefreshData entry{std::string("[]"), std::string(), Enums::Recurrence::Daily, 0};
  ASSERT_TRUE(Await(Code().SetRefreshData(entry, Enums::RefreshTypes::Shop)));
  // The write re-read the record: the server's entry is there, stamped with the server's time.
  CS_RefreshData held =
      Hub().RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Shop, Enums::Recurrence::Daily);
  EXPECT_EQ(held.RefreshSaveData, "[]");
  EXPECT_EQ(held.RefreshTime, engine::DateTime::UtcNow().ToString());
  EXPECT_EQ(held.RefreshCount, 1);

  auto running = Await(Code().GetRefreshData(Enums::RefreshTypes::Shop, Enums::Recurrence::Daily));
  EXPECT_FALSE(running.HasExpired);
  EXPECT_NEAR(running.TimeRemaining, 12 * 3600, 5);  // noon to midnight
  // Just past midnight the day's content has expired.
  engine::DateTime::SetUtcStart(
      engine::DateTime::FromParts(2027, 2, 11, 0, 0, 5).AddSeconds(-engine::Time::UnscaledTime()));
  auto expired = Await(Code().GetRefreshData(Enums::RefreshTypes::Shop, Enums::Recurrence::Daily));
  EXPECT_TRUE(expired.HasExpired);
  EXPECT_EQ(expired.TimeRemaining, 0);
}

TEST_F(CloudCodeManagerTest, ARefreshWriteWhoseRereadFailsAnswersFalse) {
  // The server answers the write but the record it holds cannot be read back.
  WriteRaw("Player_Refresh_Data", "not a record");
  Service().Faults().SetStatus("SetRefreshTime", 200);
  engine::LogCapture log;
  CS_RefreshData entry{std::string("[]"), std::string(), Enums::Recurrence::Daily, 0};
  EXPECT_FALSE(Await(Code().SetRefreshData(entry, Enums::RefreshTypes::Shop)));
  EXPECT_TRUE(log.Contains("the refresh record could not be read back"));
  EXPECT_FALSE(Code().IsRefreshWriteInFlight());
  // The next write is not held back and, with a readable record, succeeds.
  Service().Faults().Clear();
  WriteRaw("Player_Refresh_Data", RecordJson::ToText(PlayerRefreshData{}));
  EXPECT_TRUE(Await(Code().SetRefreshData(entry, Enums::RefreshTypes::Shop)));
}

TEST_F(CloudCodeManagerTest, ATimerQueryWithoutAnswerSaysSo) {
  engine::LogCapture log;
  Service().Faults().SetStatus("GetRefreshTime", 200, engine::Json("soon"));
  auto malformed = Await(Code().GetRefreshData(Enums::RefreshTypes::Quest, Enums::Recurrence::Daily));
  EXPECT_TRUE(malformed.Failed);
  EXPECT_TRUE(log.Contains("Reply of GetRefreshTime is malformed"));
  Service().Faults().Clear();
  Service().Faults().SetOffline(true);
  auto offline = Await(Code().GetRefreshData(Enums::RefreshTypes::Quest, Enums::Recurrence::Daily));
  EXPECT_TRUE(offline.Failed);
  Service().Faults().SetOffline(false);
  EXPECT_FALSE(Await(Code().GetRefreshData(Enums::RefreshTypes::Quest, Enums::Recurrence::Daily)).Failed);
}

TEST_F(CloudCodeManagerTest, PeriodsEndOnCalendarBoundaries) {
  SeasonDateData seasons;
  seasons.SeasonDates.push_back({2, "2027-01-01", "2027-04-01"});
  engine::DateTime wednesdayNoon = engine::DateTime::FromParts(2027, 2, 10, 12, 0, 0);
  struct Case {
    Enums::Recurrence Recurrence;
    engine::DateTime Start;
    engine::DateTime End;
  };
  const Case cases[] = {
      {Enums::Recurrence::Daily, wednesdayNoon, engine::DateTime::FromParts(2027, 2, 11)},
      {Enums::Recurrence::Weekly, wednesdayNoon, engine::DateTime::FromParts(2027, 2, 15)},
      {Enums::Recurrence::Weekly, engine::DateTime::FromParts(2027, 2, 15, 0, 0, 1),
       engine::DateTime::FromParts(2027, 2, 22)},
      {Enums::Recurrence::Monthly, wednesdayNoon, engine::DateTime::FromParts(2027, 3, 1)},
      {Enums::Recurrence::Monthly, engine::DateTime::FromParts(2027, 12, 31, 23, 0, 0),
       engine::DateTime::FromParts(2028, 1, 1)},
      {Enums::Recurrence::Yearly, wednesdayNoon, engine::DateTime::FromParts(2028, 1, 1)},
      {Enums::Recurrence::Seasonly, wednesdayNoon, engine::DateTime::FromParts(2027, 4, 1)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefreshTimeFunctions::PeriodEnd(c.Recurrence, c.Start, seasons).ToString(), c.End.ToString())
        << static_cast<int>(c.Recurrence) << " from " << c.Start.ToString();
}

TEST_F(CloudCodeManagerTest, RefreshWritesRunOneAtATimeAndAFailureReleasesTheNext) {
  std::vector<double> calls;
  int failFirst = 1;
  Service().Functions().Register("SetRefreshTime", [&](cloud::FunctionContext& ctx, const engine::Json& args) {
    calls.push_back(engine::Time::UnscaledTime());
    if (failFirst-- > 0) return cloud::FunctionReply::Refuse(500, {{"status", 500}});
    return RefreshTimeFunctions::SetRefreshTimeFunction(ctx, args);
  });
  CS_RefreshData daily{std::string("a"), std::string(), Enums::Recurrence::Daily, 0};
  CS_RefreshData weekly{std::string("b"), std::string(), Enums::Recurrence::Weekly, 0};
  CS_RefreshData monthly{std::string("c"), std::string(), Enums::Recurrence::Monthly, 0};
  auto first = Code().SetRefreshData(daily, Enums::RefreshTypes::Quest);
  auto second = Code().SetRefreshData(weekly, Enums::RefreshTypes::Quest);
  EXPECT_TRUE(Code().IsRefreshWriteInFlight());
  EXPECT_EQ(calls.size(), 1u);  // the second waits
  EXPECT_FALSE(Await(first));
  EXPECT_TRUE(Await(second));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_LE(calls[1] - calls[0], 0.25 + 0.1);  // released within a poll
  auto third = Code().SetRefreshData(monthly, Enums::RefreshTypes::Quest);
  auto fourth = Code().SetRefreshData(daily, Enums::RefreshTypes::Quest);
  EXPECT_TRUE(Await(third));
  EXPECT_TRUE(Await(fourth));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_GE(calls[3] - calls[2], 0.25);
  auto& quests = Hub().RefreshDataController->RefreshData.Data.QuestRefreshData;
  EXPECT_EQ(quests.size(), 3u);
}

TEST_F(CloudCodeManagerTest, TheWelcomeOfferPeriodIsTheServers) {
  auto before = Await(Code().GetWelcomeOfferRemainingTime());
  EXPECT_EQ(before.TimeRemaining, RefreshTimeFunctions::NoTimerSeconds);
  WelcomeOfferData sent;
  sent.EndTime = "2000-01-01 00:00:00";  // not the client's to choose
  sent.IsFirstGameClaimed = true;
  ASSERT_TRUE(Await(Code().SetWelcomeOfferRemainingTime(sent)));
  auto after = Await(Code().GetWelcomeOfferRemainingTime());
  EXPECT_FALSE(after.HasExpired);
  EXPECT_NEAR(after.TimeRemaining, RefreshTimeFunctions::WelcomeOfferSeconds(), 5);
  auto stored = Stored("Player_Welcome_Offer_Data");
  EXPECT_FALSE((*stored)["IsFirstGameClaimed"].get<bool>());
}

}  // namespace
