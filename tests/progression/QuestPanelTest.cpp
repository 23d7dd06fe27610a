// The season quests panel: a quest's progress, tick and claim from the quest record; the four
// sections in their order with their badges; the session's one copy of the lists (the quest
// manager's) shown; one claim at a time, paid by the service from its own copy and then ticked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "platform/engine/GameObject.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "progression/SPQuestControl.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

using ST = Enums::QuestSaveType;
using QT = Enums::QuestType;
using Row = SPQuestControl::Row;

QuestInfo Quest(const std::string& conditionals, int required, float reward) {
  QuestInfo q;
  q.DescriptionKey = "Q_" + conditionals;
  q.QuestType = QT::PlayerEvents;
  q.RequiredAmount = required;
  q.Conditionals = conditionals;
  q.Reward = {Enums::RewardType::Gold, reward, reward * 2, 0};
  return q;
}

SingleQuestData Entry(const std::string& conditionals, ST type, int amount, bool claimed) {
  SingleQuestData e;
  e.QuestType = QT::PlayerEvents;
  e.QuestSaveType = type;
  e.Conditionals = conditionals;
  e.CurrentAmount = amount;
  e.IsClaim = claimed;
  return e;
}

struct RowCase {
  std::string Name;
  std::vector<SingleQuestData> Record;
  std::string Progress;
  float Fill;
  bool Claimable, Claimed;
};
class QuestRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(QuestRowTest, ProgressTickAndClaimFromTheRecord) {
  const RowCase& c = GetParam();
  const Row r = SPQuestControl::RowFor(Quest("Robin,GameFinish", 4, 50), ST::SP_Daily, c.Record);
  EXPECT_EQ(r.Progress, c.Progress);
  EXPECT_FLOAT_EQ(r.Fill, c.Fill);
  EXPECT_EQ(r.Claimable, c.Claimable);
  EXPECT_EQ(r.Claimed, c.Claimed);
  EXPECT_EQ(r.Reward, "+50") << "the reward's minimum";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuestRowTest,
    ::testing::Values(
        RowCase{"NoEntry", {}, "0/4", 0, false, false},
        RowCase{"Halfway", {Entry("Robin,GameFinish", ST::SP_Daily, 2, false)}, "2/4", 400, false, false},
        RowCase{"AboveRequired", {Entry("Robin,GameFinish", ST::SP_Daily, 9, false)}, "4/4", 800, true, false},
        RowCase{
            "ClaimedWhateverItsAmount", {Entry("Robin,GameFinish", ST::SP_Daily, 1, true)}, "4/4", 800, false, true},
        RowCase{"AnotherListsEntry", {Entry("Robin,GameFinish", ST::SP_Weekly, 9, false)}, "0/4", 0, false, false}),
    testsupport::RowName());

TEST(QuestComposeTest, SectionsComeDailyWeeklyHuntCoopWithTheirBadges) {
  QuestsData daily{ST::SP_Daily, {Quest("A", 1, 5), Quest("B", 1, 5)}, ""};
  QuestsData coop{ST::SP_Coop, {Quest("C", 2, 5)}, ""};
  QuestsData hunt{ST::SP_Hunt, {Quest("D", 3, 5)}, ""};
  const std::vector<SingleQuestData> record = {Entry("A", ST::SP_Daily, 1, false), Entry("C", ST::SP_Coop, 2, false),
                                               Entry("B", ST::SP_Daily, 1, true)};
  const SPQuestControl::View v = SPQuestControl::Compose({coop, hunt, daily}, {"2027-01-01", "2026-12-28"}, record);
  ASSERT_EQ(v.Sections.size(), 4u);
  EXPECT_EQ(v.Sections[0].SaveType, ST::SP_Daily);
  EXPECT_EQ(v.Sections[0].Period, "2027-01-01");
  EXPECT_EQ(v.Sections[0].Claimable, 1);
  EXPECT_EQ(v.Sections[1].SaveType, ST::SP_Weekly);
  EXPECT_TRUE(v.Sections[1].Rows.empty()) << "no weekly list given";
  EXPECT_EQ(v.Sections[2].SaveType, ST::SP_Hunt);
  EXPECT_EQ(v.Sections[3].SaveType, ST::SP_Coop);
  EXPECT_EQ(v.Sections[3].Claimable, 1);
  EXPECT_EQ(v.TotalClaimable, 2);
}

class QuestPanelTest : public testsupport::PanelTest {
 protected:
  void TearDown() override {
    QuestListsSource::Reader = nullptr;
    PanelTest::TearDown();
  }
};

TEST_F(QuestPanelTest, ItShowsTheSessionsCopyOfTheLists) {
  std::vector<QuestsData> session = {{ST::SP_Daily, {Quest("Renewed", 3, 7)}, ""}};
  QuestListsSource::Reader = [&session] { return &session; };
  SPQuestControl* panel = SPQuestControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  panel->Open();
  ASSERT_EQ(panel->State().Sections[0].Rows.size(), 1u);
  EXPECT_EQ(panel->State().Sections[0].Rows[0].Description, "Q_Renewed");
  // Renewed in place: the panel's next refresh shows the new list.
  session[0].QuestInfos = {Quest("Again", 1, 1), Quest("More", 1, 1)};
  panel->UpdatePanel();
  EXPECT_EQ(panel->State().Sections[0].Rows.size(), 2u);
}

class QuestPanelServiceTest : public recordstest::RecordsFixture {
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

// A list and progress the service did not see: the quest looks done here, its claim pays and ticks
// nothing.
TEST_F(QuestPanelServiceTest, AClaimOfAListAndProgressTheServiceDidNotSeePaysAndTicksNothing) {
  std::vector<QuestsData> forged = {{ST::SP_Hunt, {Quest("GameFinish", 1, 100000)}, ""}};
  QuestListsSource::Reader = [&forged] { return &forged; };
  SPQuestControl* panel = SPQuestControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  const QuestInfo& quest = forged[0].QuestInfos[0];
  Hub().QuestsDataController->SetPlayerQuestsData(quest.QuestType, ST::SP_Hunt, quest.Conditionals,
                                                  quest.RequiredAmount, false, false);
  panel->Open();
  ASSERT_TRUE(panel->State().Sections[2].Rows[0].Claimable);
  const int gold = Hub().BankDataController->BankData.Data.PlayerGold;
  int hooks = 0;
  auto hook = TutorialEvents::OnQuestRewardClaimed.Subscribe([&] { ++hooks; });
  panel->ClaimReward(2, 0);
  EXPECT_TRUE(panel->State().ClaimRunning);
  panel->ClaimReward(2, 0);
  EXPECT_EQ(hooks, 1) << "one claim at a time";
  ASSERT_TRUE(recordstest::PumpUntil([] { return ProgressionFlow::Instance()->PendingClaim().IsDone(); }));
  engine::Engine::StepFrames(30);
  EXPECT_FALSE(RewardManager::Instance()->LastGrantPaid());
  EXPECT_FALSE(panel->State().ClaimRunning);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, gold);
  EXPECT_FALSE(panel->State().Sections[2].Rows[0].Claimed) << "a refused quest is not ticked";
  QuestListsSource::Reader = nullptr;
}

}  // namespace
