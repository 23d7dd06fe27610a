// The bestiary panel: a species row's next milestone, kills still missing, reward and stars; rows
// under their zones; the tabs' trophy locks; the entrance over at most eight children; a claim the
// service pays only within the kills it saw (a local record that claims more gets nothing); the
// random lists' draws; and a daily tab's list for its period, claimed through the flow, asked
// again when its countdown ends and renewed (its progress cleared) once its period is over.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Time.h"
#include "progression/BestiaryUIControl.h"
#include "progression/CreateReward.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/RefreshCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

using EN = Enums::EnemyName;
using Zone = Enums::EnemyZone;
using Row = BestiaryUIControl::Row;

BestiaryData Task(EN species) {
  BestiaryData d;
  d.EnemyType = species;
  d.HuntCount = {10, 25};
  d.Rewards = {{Enums::RewardType::Diamond, 5, 5, 0}, {Enums::RewardType::Diamond, 10, 10, 0}};
  return d;
}

struct RowCase {
  std::string Name;
  int Kills, Claimed;
  bool Ready, NewHunter, Done;
  std::string Progress, Reward;
  int Stars;
};
class BestiaryRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(BestiaryRowTest, TheNextMilestoneItsKillsAndItsReward) {
  const RowCase& c = GetParam();
  const Row r =
      BestiaryUIControl::RowFor(Task(EN::Greeny), 3, CS_BestiaryData{c.Kills, c.Claimed, EN::Greeny}, Zone::Forest);
  EXPECT_EQ(r.Ready, c.Ready);
  EXPECT_EQ(r.NewHunter, c.NewHunter);
  EXPECT_EQ(r.Done, c.Done);
  EXPECT_EQ(r.Progress, c.Progress);
  EXPECT_EQ(r.Reward, c.Reward);
  EXPECT_EQ(r.Claimed, c.Stars) << "stars lit";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BestiaryRowTest,
    ::testing::Values(RowCase{"TwelveKillsNothingClaimed", 12, 0, true, false, false, "12/10", "+5", 0},
                      RowCase{"AfterTheFirstClaim", 0, 1, false, false, false, "0/25", "+10", 1},
                      RowCase{"BothClaimed", 40, 2, false, false, true, "", "", 2},
                      RowCase{"NeverHunted", 0, 0, false, true, false, "", "", 0},
                      RowCase{"ANegativeClaimCountReadsAsNone", 3, -4, false, false, false, "3/10", "+5", 0}),
    testsupport::RowName());

TEST(BestiaryComposeTest, RowsFollowTheirZonesHeadersOnlyForZonesWithRowsAndTheTabsUnlockByTrophies) {
  BestiaryRewardData remote;
  // Without design data every species is of the special zone; the order within a zone is the list's.
  remote.BestiaryGeneralData = {Task(EN::Puffo), Task(EN::Birdy), Task(EN::Cacto)};
  remote.BestiaryRandomDatas.resize(3);
  remote.BestiaryRandomDatas[1].trophyValue = 100;
  remote.BestiaryRandomDatas[2].trophyValue = 300;
  const std::vector<CS_BestiaryData> held = {{12, 0, EN::Birdy}, {30, 1, EN::Cacto}};
  BestiaryUIControl::View v = BestiaryUIControl::Compose(remote, held, 150);
  ASSERT_EQ(v.Rows.size(), 3u);
  EXPECT_EQ(v.Rows[0].Species, EN::Puffo);
  EXPECT_EQ(v.Headers.size(), 1u) << "one zone, one header";
  EXPECT_EQ(v.ClaimNotifCount, 2) << "Birdy's 12 of 10 and Cacto's 30 of 25";
  EXPECT_TRUE(v.DailyUnlocked);
  EXPECT_FALSE(v.WeeklyUnlocked);
  EXPECT_EQ(v.WeeklyLockText, "300");
  EXPECT_EQ(v.EntranceCount, 4) << "fewer than eight children: the entrance moves the four there are";
  remote.BestiaryGeneralData.assign(9, Task(EN::Lady));
  EXPECT_EQ(BestiaryUIControl::Compose(remote, {}, 0).EntranceCount, BestiaryUIControl::EntranceChildren);
  remote.BestiaryRandomDatas.clear();
  v = BestiaryUIControl::Compose(remote, {}, 1000000);
  EXPECT_FALSE(v.DailyUnlocked || v.WeeklyUnlocked) << "no rules: the tabs stay locked";
}

struct DrawCase {
  std::string Name;
  BestiaryRandomData Rules;
  int MinTasks, MaxTasks;  // both included
};
class BestiaryDrawTest : public ::testing::TestWithParam<DrawCase> {};

// A drawn list keeps to its rules: the task count in range, milestone k at hunt x k kills for gift x k
// diamonds; over many draws every count of the range and more than one species come up.
TEST_P(BestiaryDrawTest, AListKeepsToItsRules) {
  const DrawCase& c = GetParam();
  std::set<size_t> counts;
  std::set<EN> species;
  for (int draw = 0; draw < 200; ++draw) {
    std::vector<BestiaryData> tasks = CreateReward::RandomBestiaryTasks(c.Rules);
    counts.insert(tasks.size());
    for (const BestiaryData& t : tasks) {
      species.insert(t.EnemyType);
      ASSERT_EQ(t.GetMilestoneCount(), c.Rules.questStarCount);
      for (int k = 1; k <= c.Rules.questStarCount; ++k) {
        EXPECT_EQ(t.HuntCount[size_t(k - 1)], c.Rules.huntCount * k);
        const SingleReward& r = t.Rewards[size_t(k - 1)];
        EXPECT_EQ(r.RewardType, Enums::RewardType::Diamond);
        EXPECT_EQ(r.MinAmount, float(c.Rules.giftValue * k));
        EXPECT_EQ(r.MaxAmount, r.MinAmount);
      }
    }
  }
  std::set<size_t> expected;
  for (int n = c.MinTasks; n <= c.MaxTasks; ++n) expected.insert(size_t(n));
  EXPECT_EQ(counts, expected);
  if (c.MaxTasks > 0) EXPECT_GT(species.size(), 1u) << "one species for every task";
}

INSTANTIATE_TEST_SUITE_P(Rules, BestiaryDrawTest,
                         ::testing::Values(DrawCase{"Daily", {20, 3, 5, 3, 20, 10}, 3, 4},
                                           DrawCase{"Weekly", {60, 4, 7, 4, 60, 10}, 4, 6},
                                           DrawCase{"OneTask", {0, 1, 2, 1, 5, 1}, 1, 1},
                                           DrawCase{"AnEmptyRange", {0, 3, 3, 3, 20, 10}, 0, 0},
                                           DrawCase{"NoMilestones", {0, 3, 5, 0, 20, 10}, 0, 0}),
                         testsupport::RowName());

class BestiaryTabTimerTest : public testsupport::PanelTest {};

// The open panel's background mask comes down from 1800 to its place over 0.7 s of game time.
TEST_F(BestiaryTabTimerTest, TheOpeningMaskComesDownOnGameTime) {
  BestiaryUIControl* panel = BestiaryUIControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  RunTo(1);
  panel->Open();
  const double start = engine::Time::GameTime();
  EXPECT_EQ(panel->State().MaskY, 1800);
  RunTo(start + 0.35);
  EXPECT_NEAR(panel->State().MaskY, 900, 1800 * engine::Time::FrameStep() / 0.7f + 1);
  RunTo(start + 0.75);
  EXPECT_EQ(panel->State().MaskY, 0);
}

// A timed tab counts its period down on game time and asks once for the next list when it ends.
TEST_F(BestiaryTabTimerTest, ATabCountsItsPeriodDownAndAsksOnceForTheNextListWhenItEnds) {
  BestiaryUIControl* panel = BestiaryUIControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  std::vector<int> asked;
  auto sub = ProgressionRequests::OnBestiaryListRequested.Subscribe([&](int r) { asked.push_back(r); });
  ProgressionFlow::OnBestiaryListReady.Raise(1, "period-1", {Task(EN::Puffo)}, 3);
  EXPECT_TRUE(panel->State().Daily.Loaded);
  EXPECT_EQ(panel->State().Daily.Period, "period-1");
  EXPECT_FALSE(panel->State().Weekly.Loaded);
  struct Step {
    double At;
    int SecondsLeft;
    std::vector<int> Asked;
  };
  const double start = engine::Time::GameTime();
  for (const Step& step : std::vector<Step>{{0.5, 3, {}}, {1.5, 2, {}}, {2.5, 1, {}}, {3.1, 0, {1}}, {6, 0, {1}}}) {
    RunTo(start + step.At);
    SCOPED_TRACE(step.At);
    EXPECT_EQ(panel->State().Daily.SecondsLeft, step.SecondsLeft);
    EXPECT_EQ(asked, step.Asked);
  }
  ProgressionFlow::OnBestiaryListReady.Raise(1, "period-2", {Task(EN::Birdy)}, 1);
  EXPECT_EQ(panel->State().Daily.Period, "period-2");
  RunTo(engine::Time::GameTime() + 1.5);
  EXPECT_EQ(asked, (std::vector<int>{1, 1})) << "the next period asks again when it ends";
}

class BestiaryPanelServiceTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(30);
    ProgressionFlow::Ensure();
  }
};

TEST_F(BestiaryPanelServiceTest, AClaimBeyondTheKillsTheServiceSawPaysNothingAndCountsNothing) {
  const auto& list = RemoteConfigDataManager::Instance()->BestiaryRewardData.BestiaryGeneralData;
  ASSERT_FALSE(list.empty());
  const BestiaryData& task = list.front();
  ASSERT_GT(task.GetMilestoneCount(), 0);
  // The local record claims the kills; the service saw none.
  Hub().BestiaryDataController->SetPlayerBestiaryHuntValue(task.HuntCount[0], task.EnemyType);
  BestiaryUIControl* panel = BestiaryUIControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  std::vector<std::pair<int, int>> hooks;
  auto hook = TutorialEvents::OnBeastiaryRewardClaimed.Subscribe([&](int s, int i) { hooks.emplace_back(s, i); });
  panel->Open();
  ASSERT_GE(panel->State().ClaimNotifCount, 1);
  const int diamonds = Hub().BankDataController->BankData.Data.PlayerDiamond;
  panel->ClaimReward(0);
  EXPECT_TRUE(panel->State().ClaimRunning);
  panel->ClaimReward(0);
  EXPECT_EQ(hooks.size(), 1u) << "a second tap while the claim runs does nothing";
  ASSERT_TRUE(recordstest::PumpUntil([&] { return ProgressionFlow::Instance()->PendingClaim().IsDone(); }));
  engine::Engine::StepFrames(30);
  EXPECT_FALSE(RewardManager::Instance()->LastGrantPaid());
  EXPECT_FALSE(panel->State().ClaimRunning);
  EXPECT_FALSE(RewardManager::Instance()->IsRewardPanelOpen());
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerDiamond, diamonds);
  EXPECT_EQ(Hub().BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::General, task.EnemyType).ClaimCount,
            0)
      << "a refused milestone is not counted claimed";
}

// A daily tab opened by the trophies the matches granted shows the list the service stored for the
// period; a milestone the service saw the kills of pays through the flow and counts in the daily
// list only; once the period is over the next refresh draws and stores a new list and the old
// list's progress goes.
TEST_F(BestiaryPanelServiceTest, ADailyTabShowsItsPeriodsStoredListPaysWithinTheKillsAndRenewsWhenItsPeriodEnds) {
  EarnCounters(20, 0);
  ASSERT_EQ(recordstest::Await(Hub().BankDataController->UpdateData()), RecordReadOutcome::Fresh);
  std::vector<int> asked;
  auto sub = ProgressionRequests::OnBestiaryListRequested.Subscribe([&](int r) { asked.push_back(r); });
  BestiaryUIControl* panel = BestiaryUIControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  panel->Open();
  ASSERT_TRUE(panel->State().DailyUnlocked);
  ASSERT_FALSE(panel->State().WeeklyUnlocked) << "60 trophies open the weekly tab";
  ProgressionFlow* flow = ProgressionFlow::Instance();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return flow->PendingBestiaryList(Enums::Recurrence::Daily).IsDone(); }));
  const BestiaryUIControl::TimedTab daily = panel->State().Daily;
  ASSERT_TRUE(daily.Loaded);
  EXPECT_FALSE(daily.Period.empty());
  EXPECT_GT(daily.SecondsLeft, 0);
  EXPECT_LE(daily.SecondsLeft, 86400);
  ASSERT_GE(daily.Rows.size(), 3u);
  ASSERT_LE(daily.Rows.size(), 4u);
  for (const Row& r : daily.Rows) EXPECT_TRUE(r.NewHunter) << "a new period starts with no kills";
  // The rows are the stored list's.
  CS_RefreshData stored =
      Hub().RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Bestiary, Enums::Recurrence::Daily);
  std::vector<BestiaryData> tasks;
  ASSERT_TRUE(engine::json::ReadValue(engine::json::Parse(stored.RefreshSaveData.value_or("")).value(), tasks));
  EXPECT_EQ(stored.RefreshTime.value_or(""), daily.Period);
  ASSERT_EQ(tasks.size(), daily.Rows.size());
  panel->UpdatePanel();
  EXPECT_EQ(asked, std::vector<int>{1}) << "a loaded tab asks again only when its period ends";

  // Kills the service is told of, and the same in the local record.
  const Row first = *std::min_element(daily.Rows.begin(), daily.Rows.end(),
                                      [](const Row& a, const Row& b) { return a.Index < b.Index; });
  const int target = tasks[size_t(first.Index)].HuntCount[0];
  ASSERT_TRUE(
      Call("sessionStats", {{"sessionData", engine::NewGuid() + ",0,10,5," + std::to_string(target) + ",0,100,1,2"}})
          .IsSuccess());
  Hub().BestiaryDataController->SetPlayerBestiaryHuntValue(target, first.Species);
  panel->UpdatePanel();
  const int general =
      Hub().BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::General, first.Species).ClaimCount;
  const int diamonds = Hub().BankDataController->BankData.Data.PlayerDiamond;
  panel->ClaimReward(Enums::Recurrence::Daily, first.Index);
  ASSERT_TRUE(recordstest::PumpUntil([&] { return flow->PendingClaim().IsDone(); }));
  engine::Engine::StepFrames(30);
  EXPECT_TRUE(RewardManager::Instance()->LastGrantPaid()) << RewardManager::Instance()->LastGrantStatus();
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerDiamond,
            diamonds + int(tasks[size_t(first.Index)].Rewards[0].MaxAmount));
  EXPECT_EQ(Hub().BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::Daily, first.Species).ClaimCount, 1);
  EXPECT_EQ(Hub().BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::General, first.Species).ClaimCount,
            general)
      << "the general list's claims are its own";
  EXPECT_FALSE(panel->State().ClaimRunning);

  // The period is over: the next refresh (the panel's, when its countdown ends) draws anew.
  AdvanceServiceClock(2 * 86400.0);
  flow->RefreshBestiaryList(Enums::Recurrence::Daily);
  ASSERT_TRUE(recordstest::PumpUntil([&] { return flow->PendingBestiaryList(Enums::Recurrence::Daily).IsDone(); }));
  EXPECT_NE(panel->State().Daily.Period, daily.Period);
  EXPECT_TRUE(Hub().BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::Daily)->empty())
      << "the old list's kills and claims go with its period";
  for (const Row& r : panel->State().Daily.Rows) EXPECT_TRUE(r.NewHunter);
}

}  // namespace
