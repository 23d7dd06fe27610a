// The bank's optimistic changes: what a single change, a cost-type change and a batch do to the
// counters, the bank event and the server calls; the undo of a refused batch; the battle-token
// reset; and the same changes against the real server functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordsServerCallsSpy.h"
#include "RecordsTestFixture.h"
#include "platform/engine/Debug.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/USDCloudSaveController.h"

using namespace recordstest;
using RT = Enums::RewardType;

namespace {

// Upper bound of the bank counters. Starting a counter at kMax - 3 or kMax - 1 makes the next
// addition pass the int range, so the cases below can tell a saturating add from one that wraps.
constexpr int kMax = std::numeric_limits<int>::max();

// Each test starts with the records loaded and the pending saves drained, so a spy created in a
// test body records what that test causes and not the start-up traffic. Changes are seen through
// three channels: the live counters, the two event subscriptions, and the spy or the stored
// record.
class PlayerBankRecordTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    // A fatal failure inside SetUp makes gtest skip the test body, so no test runs against a bank
    // that was not loaded.
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    // Subscribed after loading and draining, so the events raised by the load are not counted and
    // BankEvents is still 0 when the test body begins.
    _bankEvents = CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe([this] { ++BankEvents; });
    _usdEvents =
        PlayerBankCloudSaveController::OnPlayerUSDIncrease.Subscribe([this](float a) { USDEvents.push_back(a); });
  }
  void TearDown() override {
    // The handlers capture this, so they are released before the base class takes the services
    // down and before the members they write to are destroyed.
    _bankEvents.Reset();
    _usdEvents.Reset();
    RecordsFixture::TearDown();
  }

  PlayerBankCloudSaveController& Bank() { return *Hub().BankDataController; }
  // Refers to the live record, not to a snapshot. Tests write starting values through it, and have
  // to copy it into a PlayerBankData to compare before and after.
  PlayerBankData& Counters() { return Bank().BankData.Data; }
  // An entry for the active season, so battle tokens have somewhere to be mirrored.
  SingleSeasonData& ActiveSeasonEntry() {
    auto* pass = Hub().SeasonPassProgressController;
    int season = pass->ActiveSeasonId();
    // The argument -1 asks for the entry of the active season. The push needs Progress to hold a
    // list already, and it may move the entries, so the entry is looked up again afterwards. The
    // returned reference lasts until the list grows again.
    if (!pass->GetPlayerProgressData(-1)) pass->SeasonPassData.Data.Progress->push_back({season, 0, std::nullopt});
    return *pass->GetPlayerProgressData(-1);
  }

  int BankEvents = 0;
  std::vector<float> USDEvents;

 private:
  engine::Subscription _bankEvents;
  engine::Subscription _usdEvents;
};

// The table separates three outcomes that do not always go together: the counter, the event and
// the server call. A trophy change of 0.5 passes the minimum but truncates to 0, so the counter
// stays at 7 while the event is raised and a 0 is sent. In the saturating case the server is sent
// the requested 10, although the local counter could rise by only 3.
TEST_F(PlayerBankRecordTest, SingleChangeByRewardType) {
  struct Case {
    const char* Name;
    RT Type;
    float Amount;
    bool UpdateCloud;
    int Start;  // the field's value before (types with a field)
    int Expected;
    bool Event;
    std::optional<int> Sent;  // the amount sent to "updateBankData"
  };
  // Comparisons with NaN are false, so a plain "smaller than the minimum" test would let it
  // through to the integer conversion, which is undefined for it. The case expects no change, no
  // event and no call.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"below the minimum", RT::Gold, 0.00005f, true, 10, 10, false, std::nullopt},
      {"a debit truncates toward zero", RT::Gold, -2.7f, true, 10, 8, true, -2},
      {"no server call without updateCloud", RT::Key, 3.9f, false, 1, 4, true, std::nullopt},
      {"a fraction sends 0", RT::Trophy, 0.5f, true, 7, 7, true, 0},
      {"trophies", RT::Trophy, 12, true, 7, 19, true, 12},
      {"additions saturate", RT::AdSkip, 10, true, kMax - 3, kMax, true, 10},
      {"an amount past the 32-bit range is clamped", RT::PiggyWheel, 1e12f, true, 0, kMax, true, kMax},
      {"not a number", RT::Gold, nan, true, 10, 10, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordsServerCallsSpy spy;
    *PlayerBankCloudSaveController::FieldOf(Counters(), c.Type) = c.Start;
    // Copied after the starting value is set. The expected record is this copy with one field
    // replaced, so comparing the whole records as text also catches a change to a counter the type
    // does not own.
    PlayerBankData before = Counters();
    BankEvents = 0;
    Bank().AddRewardBankData(c.Type, c.Amount, c.UpdateCloud);
    PlayerBankData expected = before;
    *PlayerBankCloudSaveController::FieldOf(expected, c.Type) = c.Expected;
    EXPECT_EQ(RecordJson::ToText(Counters()), RecordJson::ToText(expected));
    EXPECT_EQ(BankEvents, c.Event ? 1 : 0);
    // Holds one call or none, so the comparison fails on a missing call and on a surplus one.
    std::vector<RecordsServerCallsSpy::BankCall> sent;
    if (c.Sent) sent.push_back({c.Type, *c.Sent});
    EXPECT_EQ(spy.BankCalls, sent);
  }
}

// Neither type has a bank field, yet both raise the bank event and both reach the bank call.
// Dollars travel twice: as a credit of 0.25 and as a bank amount truncated to 0.
TEST_F(PlayerBankRecordTest, DollarsAndTypesWithoutAFieldLeaveTheBankAlone) {
  RecordsServerCallsSpy spy;
  PlayerBankData before = Counters();
  Bank().AddRewardBankData(RT::USD, 0.25f, true);
  Bank().AddRewardBankData(RT::CharacterToken, 5, true);
  EXPECT_EQ(RecordJson::ToText(Counters()), RecordJson::ToText(before));
  EXPECT_EQ(BankEvents, 2);
  EXPECT_EQ(USDEvents, std::vector<float>{0.25f});
  EXPECT_EQ(spy.DollarCredits, std::vector<float>{0.25f});  // the untruncated amount
  EXPECT_EQ(spy.BankCalls, (std::vector<RecordsServerCallsSpy::BankCall>{{RT::USD, 0}, {RT::CharacterToken, 5}}));
}

// The overload taking a CostType follows other rules than the one taking a RewardType: it raises
// no bank event and has no minimum, so 0.00001 still sends a 0. Dollars go out as a credit without
// a bank call, and IAP does nothing at all.
TEST_F(PlayerBankRecordTest, CostTypeChangeTouchesOnlyGoldAndDiamondsAndRaisesNoEvent) {
  struct Case {
    Enums::CostType Type;
    float Amount;
    bool UpdateCloud;
    int GoldDelta, DiamondDelta;
    std::vector<RecordsServerCallsSpy::BankCall> Sent;
    std::vector<float> Dollars;
  };
  const Case cases[] = {
      {Enums::CostType::Gold, -5.9f, true, -5, 0, {{RT::Gold, -5}}, {}},
      {Enums::CostType::Diamond, 0.00001f, true, 0, 0, {{RT::Diamond, 0}}, {}},  // no minimum here
      {Enums::CostType::Diamond, 3, false, 0, 3, {}, {}},
      {Enums::CostType::USD, 1.5f, true, 0, 0, {}, {1.5f}},
      {Enums::CostType::IAP, 10, true, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    RecordsServerCallsSpy spy;
    // The cases run on the same bank and their changes add up, so each one is judged by its
    // difference from this copy and not by an absolute value.
    PlayerBankData before = Counters();
    BankEvents = 0;
    Bank().AddRewardBankData(c.Type, c.Amount, c.UpdateCloud);
    EXPECT_EQ(Counters().PlayerGold - before.PlayerGold, c.GoldDelta);
    EXPECT_EQ(Counters().PlayerDiamond - before.PlayerDiamond, c.DiamondDelta);
    EXPECT_EQ(BankEvents, 0);
    EXPECT_EQ(spy.BankCalls, c.Sent);
    EXPECT_EQ(spy.DollarCredits, c.Dollars);
  }
}

TEST_F(PlayerBankRecordTest, ABatchChangesTheCountersSilentlyAndARefusalUndoesOnlyTheListedEntries) {
  RecordsServerCallsSpy spy;
  Counters().PlayerGold = kMax - 1;
  // The entry has to exist before the batch runs, because the battle tokens are mirrored into its
  // MaxProgress. The reference stays usable as long as no further season is added.
  SingleSeasonData& season = ActiveSeasonEntry();
  PlayerBankData before = Counters();
  BatchUpdateData batch{4, {{0, 5}, {4, 30}, {7, 2}, {99, 1}}, {}, {}};  // gold, battle tokens, USD, no such type
  Bank().AddMultipleRewardBankData(batch);
  EXPECT_EQ(Counters().PlayerGold, kMax);  // saturated
  EXPECT_EQ(Counters().BattleTokens, before.BattleTokens + 30);
  EXPECT_EQ(season.MaxProgress, Counters().BattleTokens);
  EXPECT_EQ(BankEvents, 0);
  ASSERT_EQ(spy.Batches.size(), 1u);
  EXPECT_EQ(RecordJson::ToText(spy.Batches[0]), RecordJson::ToText(batch));  // every entry is handed over
  EXPECT_EQ(spy.SavesOf("Player_Season_Pass_Data").size(), 1u);

  // The server refused the battle tokens only.
  Bank().RevertMultipleRewardBankDataOnLocal({false, R"([{"Field":4,"Amount":30}])"});
  // The undo takes the listed 30 off both the counter and the season's mirror. Gold was not listed
  // as refused, so it keeps its saturated value.
  EXPECT_EQ(Counters().BattleTokens, before.BattleTokens);
  EXPECT_EQ(season.MaxProgress, before.BattleTokens);
  EXPECT_EQ(Counters().PlayerGold, kMax);
  EXPECT_EQ(BankEvents, 0);
}

TEST_F(PlayerBankRecordTest, ARefusalWhoseListDoesNotReadReReadsTheBank) {
  int storedGold = Counters().PlayerGold;
  // Four ways for the list to be unreadable: no JSON at all, an object where an array is expected,
  // a field that is text instead of a number, and an empty message. None of them tells which
  // entries to undo, so the bank falls back to reading the stored record.
  for (const char* message : {"not json", R"({"Field":0})", R"([{"Field":"gold","Amount":1}])", ""}) {
    SCOPED_TRACE(message);
    RecordsServerCallsSpy spy;
    Bank().AddMultipleRewardBankData(BatchUpdateData{1, {{0, 40}}, {}, {}});
    engine::LogCapture log;
    // Cleared after the batch and before the refusal, so the single event waited for below is the
    // one raised by the re-read. That read completes later, hence the pumping.
    BankEvents = 0;
    Bank().RevertMultipleRewardBankDataOnLocal({false, message});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not list its entries"));
    ASSERT_TRUE(PumpUntil([&] { return BankEvents == 1; }));
    EXPECT_EQ(Counters().PlayerGold, storedGold);  // the stored counters
  }
}

// A batch shows at once; a bare credit names no fact the service recorded, so it refuses it and the
// local change goes back to the stored counters.
TEST_F(PlayerBankRecordTest, ABareBatchCreditIsShownThenUndoneByTheServersRefusal) {
  int storedGold = Counters().PlayerGold;
  Bank().AddMultipleRewardBankData(BatchUpdateData{1, {{0, 40}}, {}, {}});
  // Checked before anything is pumped, which shows that the local change does not wait for the
  // server.
  EXPECT_EQ(Counters().PlayerGold, storedGold + 40);
  ASSERT_TRUE(PumpUntil([&] { return Counters().PlayerGold == storedGold; }));
  EXPECT_EQ((*Stored("Player_Bank_Data"))["PlayerGold"], storedGold);
}

// The season's battle-token reset is the service's: the client sends no change and takes the
// service's count, whatever it held.
TEST_F(PlayerBankRecordTest, ResetBattleTokenOnlyReReadsTheServicesCount) {
  const int stored = (*Stored("Player_Bank_Data"))["BattleTokens"].get<int>();
  RecordsServerCallsSpy spy;
  // The offset of 17 makes the re-read visible. With equal values the wait below would succeed at
  // once and prove nothing.
  Counters().BattleTokens = stored + 17;
  Bank().ResetBattleToken();
  ASSERT_TRUE(PumpUntil([&] { return Counters().BattleTokens == stored; }));
  EXPECT_TRUE(spy.BankCalls.empty());
  EXPECT_EQ((*Stored("Player_Bank_Data"))["BattleTokens"].get<int>(), stored);
}

TEST_F(PlayerBankRecordTest, TheServerAppliesAnAcceptedChangeAndARefusalIsUndone) {
  // Against the real bank function: a credit is stored and re-read; a debit below zero is refused.
  const int gold = Counters().PlayerGold;
  Bank().AddRewardBankData(RT::Gold, 7, true);
  ASSERT_TRUE(PumpUntil([&] { return BankEvents >= 2; }));  // the change, then the re-read
  EXPECT_EQ(Counters().PlayerGold, gold + 7);
  EXPECT_EQ((*Stored("Player_Bank_Data"))["PlayerGold"], gold + 7);

  BankEvents = 0;
  // The local counter holds gold + 7, and taking gold + 100 from it leaves -93 whatever gold was.
  // The optimistic change has no floor at zero; it is the server that refuses the debit.
  Bank().AddRewardBankData(RT::Gold, static_cast<float>(-(gold + 100)), true);
  EXPECT_EQ(Counters().PlayerGold, -93);
  ASSERT_TRUE(PumpUntil([&] { return BankEvents >= 2; }));  // the change, then its undo
  EXPECT_EQ(Counters().PlayerGold, gold + 7);
  EXPECT_EQ((*Stored("Player_Bank_Data"))["PlayerGold"], gold + 7);
}

// Two numberings meet here. Index 2 is gold for GetBankDataType, while a batch given to
// AddMultipleRewardBankData changes gold under field 0. BatchUpdateDataFields translates the first
// into the second, turning index 2 into the number of RT::Gold. Indices without a counterpart read
// as None.
TEST_F(PlayerBankRecordTest, MappingOperations) {
  EXPECT_EQ(PlayerBankCloudSaveController::GetBankDataIndex(Enums::CostType::Diamond), RT::Diamond);
  EXPECT_EQ(PlayerBankCloudSaveController::GetBankDataIndex(Enums::CostType::USD), RT::None);
  const std::pair<int, RT> types[] = {{0, RT::BattleToken}, {1, RT::Diamond},       {2, RT::Gold},       {3, RT::Key},
                                      {4, RT::Trophy},      {5, RT::MegaCashWheel}, {6, RT::TokenBoost}, {7, RT::None},
                                      {8, RT::None},        {9, RT::AdSkip},        {10, RT::None}};
  for (auto [index, type] : types) EXPECT_EQ(PlayerBankCloudSaveController::GetBankDataType(index), type) << index;
  BatchUpdateData mapped = PlayerBankCloudSaveController::BatchUpdateDataFields({2, {{2, 5}, {9, 1}}, {}, {}});
  EXPECT_EQ(mapped.Data[0].Field, static_cast<int>(RT::Gold));
  EXPECT_EQ(mapped.Data[1].Field, static_cast<int>(RT::AdSkip));
  Counters().PlayerDiamond = 12;
  // Dollars are kept in another controller's record, and GetBankData fetches them from there.
  // Types the bank does not hold read as 0.
  Hub().USDDataController->USDData.Data = 3.5f;
  EXPECT_EQ(Bank().GetBankData(Enums::CostType::Diamond), 12.0f);
  EXPECT_EQ(Bank().GetBankData(Enums::CostType::USD), 3.5f);
  EXPECT_EQ(Bank().GetBankData(Enums::CostType::IAP), 0.0f);
  EXPECT_EQ(Bank().GetBankData(RT::CharacterToken), 0.0f);
}

}  // namespace
