// The bestiary panel: a species row's next milestone, kills still missing, reward and stars; rows
// under their zones; the tabs' trophy locks; the entrance over at most eight children; and a claim
// the service pays only within the kills it saw (a local record that claims more gets nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "platform/engine/GameObject.h"
#include "progression/BestiaryUIControl.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsTestFixture.h"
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

}  // namespace
