// The cash-rally panel: the cards' places, numbers and progress from the record and the service's
// count, the exchange card in fourth place, the claim's answer on screen (the overlay always closes,
// a card completes only when the record read back holds its task), and the service's count of
// hero unlocks, each counted once.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "server/ServerFacts.h"
#include "server/ServerRewards.h"
#include "tests/support/HonestMatch.h"
#include "tests/support/TestNames.h"
#include "wallet/CashRallyManager.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStartup.h"

using namespace recordstest;
using CashRally::CashRallyManager;
using Place = CashRallyManager::Place;

namespace {

CashRallyTask Task(int id, CashRallyTaskTypes type, int amount, float price = 0.1f) {
  CashRallyTask t;
  t.TaskID = id;
  t.Type = type;
  t.Amount = amount;
  t.Price = price;
  return t;
}

// Tasks 0 and 11 are claimed, which leaves 12 to 15 as the four cards. The open offer and the one
// match played let the exchange card appear beside them.
CashRallyManager::Inputs SixTasks() {
  CashRallyManager::Inputs in;
  for (int id : {0, 11, 12, 13, 14, 15}) in.Rally.Tasks.push_back(Task(id, CashRallyTaskTypes::Play, 3));
  in.Claimed = {0, 11};
  in.OfferOpen = true;
  in.PlayedMatches = 1;
  return in;
}

// The exchange card takes place index 3 and number 4, so the fourth task card is numbered 5: the
// row reads 1, 2, 3, exchange card, 5.
TEST(CashRallyCards, PlacesAndNumbersWithTheExchangeCardFourth) {
  CashRallyManager::View view = CashRallyManager::Compose(SixTasks());
  ASSERT_EQ(view.Cards.size(), 4u);
  const std::vector<std::tuple<int, Place, std::string>> expected = {{12, Place::Current, "1"},
                                                                     {13, Place::Upcoming, "2"},
                                                                     {14, Place::Upcoming, "3"},
                                                                     {15, Place::LastUpcoming, "5"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(view.Cards[i].TaskID, std::get<0>(expected[i]));
    EXPECT_EQ(view.Cards[i].At, std::get<1>(expected[i])) << i;
    EXPECT_EQ(view.Cards[i].Number, std::get<2>(expected[i])) << i;
  }
  // The last of four cards is drawn with its upcoming look and not with the common one.
  EXPECT_TRUE(view.Cards[3].UpcomingShown);
  EXPECT_FALSE(view.Cards[3].CommonShown);
  EXPECT_TRUE(view.CorvaniCard);
  EXPECT_EQ(view.CorvaniNumber, "4");
  EXPECT_EQ(view.CorvaniPlace, 3u);

  // Two cards: numbered 1 and 2, the exchange card 3; no match played: no exchange card.
  CashRallyManager::Inputs two = SixTasks();
  // Claiming 12 and 13 as well leaves 14 and 15. With fewer than three cards ahead of it the
  // exchange card moves up and takes the number after the last card, 3.
  two.Claimed = {0, 11, 12, 13};
  view = CashRallyManager::Compose(two);
  ASSERT_EQ(view.Cards.size(), 2u);
  EXPECT_EQ(view.Cards[1].Number, "2");
  EXPECT_EQ(view.Cards[1].At, Place::Upcoming) << "a last card of fewer than four is upcoming";
  EXPECT_EQ(view.CorvaniNumber, "3");
  // The offer is still open here, so the missing match alone takes the exchange card away.
  two.PlayedMatches = 0;
  EXPECT_FALSE(CashRallyManager::Compose(two).CorvaniCard);
}

// One state of the current card. Count is the service's reply, first the task id it belongs to and
// then the count; nullopt stands for no reply at all. Text, Fill and Ready are what the card must
// show for it.
struct ProgressRow {
  std::string Name;
  CashRallyTaskTypes Type;
  int Amount;
  std::optional<CloudCodeManager::CashRallyProgressReply> Count;
  std::string Text;
  float Fill;
  bool Ready;
};

class CashRallyProgress : public ::testing::TestWithParam<ProgressRow> {};

// Task 7 comes first and nothing is claimed, so it is the current card and Cards.at(0). Task 8
// stands behind it so that a count can name another existing task. The claim button and the
// progress bar exclude each other: exactly one of them shows, depending on Ready.
TEST_P(CashRallyProgress, TheCurrentCardShowsTheServicesCount) {
  const ProgressRow& row = GetParam();
  CashRallyManager::Inputs in;
  in.Rally.Tasks = {Task(7, row.Type, row.Amount), Task(8, CashRallyTaskTypes::Win, 1)};
  in.Progress = row.Count;
  const CashRallyManager::CardView card = CashRallyManager::Compose(in).Cards.at(0);
  EXPECT_EQ(card.ProgressText, row.Text);
  EXPECT_NEAR(card.Fill, row.Fill, 1e-5);
  EXPECT_EQ(card.ReadyToClaim, row.Ready);
  EXPECT_EQ(card.ClaimShown, row.Ready);
  EXPECT_EQ(card.ProgressShown, !row.Ready);
}

// The target is Amount except for Unlock, where it is 1: amount 5 with a count of 1 reads "1 / 1".
// The text keeps the raw count but the fill stops at 1, so 4 of 2 gives "4 / 2" and a full bar. A
// target of 0 gives a full bar too, with no reply needed.
INSTANTIATE_TEST_SUITE_P(
    Rows, CashRallyProgress,
    ::testing::Values(
        ProgressRow{"play two of three", CashRallyTaskTypes::Play, 3, {{7, 2}}, "2 / 3", 2.0f / 3, false},
        ProgressRow{"play three of three", CashRallyTaskTypes::Play, 3, {{7, 3}}, "3 / 3", 1, true},
        ProgressRow{
            "unlock after one match whatever its amount", CashRallyTaskTypes::Unlock, 5, {{7, 1}}, "1 / 1", 1, true},
        ProgressRow{"unlock heroes past the target", CashRallyTaskTypes::UnlockHero, 2, {{7, 4}}, "4 / 2", 1, true},
        ProgressRow{"a count for another task reads as 0", CashRallyTaskTypes::Win, 2, {{8, 5}}, "0 / 2", 0, false},
        ProgressRow{"no count from the service", CashRallyTaskTypes::Win, 2, std::nullopt, "0 / 2", 0, false},
        ProgressRow{"a target of 0 is ready at once", CashRallyTaskTypes::Play, 0, std::nullopt, "0 / 0", 1, true}),
    testsupport::RowName());

// An empty text means there is no fault to show, so each failing status needs a text of its own
// making, and 403 must read differently from 666.
TEST(CashRallyFaults, EveryAnswerButAPaidOneSaysWhy) {
  EXPECT_EQ(CashRallyManager::FaultText(200), "");
  for (int status : {403, 422, 666, 500}) EXPECT_FALSE(CashRallyManager::FaultText(status).empty()) << status;
  EXPECT_NE(CashRallyManager::FaultText(403), CashRallyManager::FaultText(666));
}

// Hero grants of the service and its count of the unlocks after a moment.
void InstallHeroFunctions(cloud::FunctionRegistry& registry) {
  // SetUp hands this function over as the whole installer, so it calls InstallAll itself before it
  // adds the two test functions.
  InstallAll(registry);
  registry.Register("test_grantHeroTokens", [](cloud::FunctionContext& ctx, const engine::Json& args) {
    SingleReward r{Enums::RewardType::CharacterToken, 3, 3, args.value("heroId", 0)};
    ServerRewards::Grant(ctx, {r}, "test");
    return cloud::FunctionReply::StatusMessage(200, "granted");
  });
  registry.Register("test_heroUnlocks", [](cloud::FunctionContext& ctx, const engine::Json& args) {
    cloud::FunctionReply reply = cloud::FunctionReply::StatusMessage(200, "count");
    // Without a sinceMs argument the count starts from 0, so it takes in the unlocks of the whole
    // history.
    reply.Reply["count"] = ServerFacts::Progress(ctx, CashRally::CashRallyTaskMode::All, CashRallyTaskTypes::UnlockHero,
                                                 args.value("sinceMs", int64_t{0}));
    return reply;
  });
}

class CashRallyPanelTest : public RecordsFixture {
 protected:
  // The order matters: the installer is set before the start-up runs, the overlay is watched
  // before a panel exists that could ask for it, and the panel is created once the records are
  // loaded. A fatal failure in SetUp makes GoogleTest skip the test body.
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    cloud::CloudServices::SetFunctionInstaller(InstallHeroFunctions);
    ASSERT_TRUE(StartUpToRecordsLoaded());
    _subs += WalletPanelRequests::OnProcessingPanelRequested.Subscribe(
        [this](bool show, bool, const std::string&) { Overlay = show; });
    _rally = CashRallyManager::Create(WalletStartup::PopupRoot());
    ASSERT_TRUE(PumpUntil([&] { return Initialized(); }));
  }
  // Waits for the next initialization of the panel. Just the events raised after the call count,
  // so call it directly after the step that starts a refresh; one that had already finished would
  // be missed and the result would be false.
  bool Initialized() {
    int before = _inits;
    auto sub = CashRallyManager::OnCashRallyInitialized.Subscribe([&] { ++_inits; });
    PumpUntil([&] { return _inits > before; }, 5);
    return _inits > before;
  }
  // Reports one match to the service, moving its clock on by 100 between start and end so that the
  // match has a length. A failed ASSERT leaves this helper but not the calling test.
  void Play(const std::string& id, bool won) {
    ASSERT_TRUE(Call("matchStarted", {{"matchId", id}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
    AdvanceServiceClock(100);
    ASSERT_TRUE(Call("matchEnded", {{"matchId", id}, {"won", won}}).IsSuccess());
  }
  const CashRallyManager::View& View() const { return _rally->State(); }

  CashRallyManager* _rally = nullptr;
  bool Overlay = false;
  int _inits = 0;
  engine::Subscriptions _subs;
};

// Follows one claim from start to end: a press that is not ready, a counted match, the claim with
// its overlay, and the next task in first place. The checks right after a press see the state
// before the service has answered; the PumpUntil calls let the answer arrive.
TEST_F(CashRallyPanelTest, AClaimCompletesTheCardOnlyFromTheRecordAndTheNextCountsFromZero) {
  ASSERT_FALSE(View().Cards.empty());
  EXPECT_EQ(View().Cards[0].TaskID, 0);
  EXPECT_EQ(View().Cards[0].ProgressText, "0 / 1");
  // Not ready: the press sends nothing.
  _rally->ClaimButtonPressed();
  EXPECT_FALSE(View().ClaimOut);

  // Comes before Play, whose match lasts just 100 on the service's clock.
  testsupport::AllowShortMatches();
  Play("m-1", true);
  _rally->UpdateTasks();
  // UpdateTasks asks the service again, and the new count is on the card only after this event.
  ASSERT_TRUE(Initialized());
  ASSERT_TRUE(View().Cards[0].ReadyToClaim) << "the service counted the match";
  int claimed = 0;
  auto sub = CashRallyManager::OnCashRallyTaskClaimed.Subscribe([&] { ++claimed; });
  _rally->ClaimButtonPressed();
  EXPECT_TRUE(Overlay);
  // The event alone is not enough: the cards must also have been built again with task 1 in front.
  // The empty check guards the index while the list is being rebuilt.
  ASSERT_TRUE(PumpUntil([&] { return claimed == 1 && !View().Cards.empty() && View().Cards[0].TaskID == 1; }));
  EXPECT_FALSE(Overlay);
  EXPECT_EQ(_rally->LastClaimStatus(), 200);
  EXPECT_EQ(View().Fault, "");
  ASSERT_TRUE(PumpUntil([&] { return View().Cards[0].ProgressText == "0 / 3"; }))
      << "the match before the claim does not count for the next task: " << View().Cards[0].ProgressText;
  EXPECT_TRUE(Hub().CashRallyProgressController->IsCashRallyTaskClaimed(0));
}

// Each load of the records builds the cards twice, at once from the known data and again when the
// service's count arrives. The panel must keep its open or closed state through both.
TEST_F(CashRallyPanelTest, AnOpenPanelStaysOpenWhileTheRecordsLoadAndItsCardsAreBuiltAgain) {
  _rally->DisplayPanel();
  ASSERT_TRUE(View().Shown);
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  EXPECT_TRUE(View().Shown) << "at once, from what is known";
  ASSERT_TRUE(Initialized());
  EXPECT_TRUE(View().Shown) << "with the service's count";
  EXPECT_FALSE(View().Cards.empty());
  _rally->ClosePanel();
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  ASSERT_TRUE(Initialized());
  EXPECT_FALSE(View().Shown) << "a closed panel stays closed";
}

TEST_F(CashRallyPanelTest, TheServiceCountsEachHeroUnlockOnceAndOnlyThoseItGranted) {
  // The default of -1 makes a reply without a count differ from a real count of 0.
  auto count = [&](int64_t since) { return Call("test_heroUnlocks", {{"sinceMs", since}}).Reply.value("count", -1); };
  // Later checks are relative to this number, so heroes the player already has do not disturb
  // them.
  const int before = count(0);
  ASSERT_EQ(Call("test_grantHeroTokens", {{"heroId", 7}}).Status, 200);
  // The second grant for hero 7 succeeds but adds no unlock, so two grants raise the count by one.
  ASSERT_EQ(Call("test_grantHeroTokens", {{"heroId", 7}}).Status, 200) << "more tokens of an owned hero";
  EXPECT_EQ(count(0), before + 1);
  // One millisecond past now, so hero 7's unlock lies before this moment. The clock then moves on
  // by 10, which puts hero 8's unlock after it.
  const int64_t later = engine::DateTime::UtcNow().UnixMilliseconds() + 1;
  AdvanceServiceClock(10);
  ASSERT_EQ(Call("test_grantHeroTokens", {{"heroId", 8}}).Status, 200);
  EXPECT_EQ(count(0), before + 2);
  EXPECT_EQ(count(later), 1) << "only the unlock after the moment";
}

}  // namespace
