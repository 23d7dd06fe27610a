// The season quests panel: a quest's progress, tick and claim from the quest record; the four
// sections in their order with their badges; the session's one copy of the lists (the quest
// manager's) shown; one claim at a time, paid by the service from its own copy and then ticked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "match/QuestManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "progression/SPQuestControl.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RefreshCloudSaveDataController.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

using ST = Enums::QuestSaveType;
using QT = Enums::QuestType;
using Row = SPQuestControl::Row;

// Builds a PlayerEvents quest whose description key is derived from its conditionals, so "A" gives
// "Q_A" and a test can recognise a row by its text. The reward runs from the given amount to twice
// that: 50 gives 50 to 100 gold, which lets a test tell whether a row shows the lower or the upper
// end.
QuestInfo Quest(const std::string& conditionals, int required, float reward) {
  QuestInfo q;
  q.DescriptionKey = "Q_" + conditionals;
  q.QuestType = QT::PlayerEvents;
  q.RequiredAmount = required;
  q.Conditionals = conditionals;
  q.Reward = {Enums::RewardType::Gold, reward, reward * 2, 0};
  return q;
}

// Builds the record's side of a quest. An entry counts for a quest only when it carries the same
// conditionals and the save type of the quest's list, so both have to be repeated exactly as given
// to Quest.
SingleQuestData Entry(const std::string& conditionals, ST type, int amount, bool claimed) {
  SingleQuestData e;
  e.QuestType = QT::PlayerEvents;
  e.QuestSaveType = type;
  e.Conditionals = conditionals;
  e.CurrentAmount = amount;
  e.IsClaim = claimed;
  return e;
}

// One record and the row expected from it. Fill is a length and not a fraction: a finished quest
// fills 800, so half of the required amount gives 400.
struct RowCase {
  std::string Name;
  std::vector<SingleQuestData> Record;
  std::string Progress;
  float Fill;
  bool Claimable, Claimed;
};
class QuestRowTest : public ::testing::TestWithParam<RowCase> {};

// The quest and its list stay fixed, 4 required in the daily list, and only the record varies. A
// difference between two rows therefore comes from the entry alone.
TEST_P(QuestRowTest, ProgressTickAndClaimFromTheRecord) {
  const RowCase& c = GetParam();
  const Row r = SPQuestControl::RowFor(Quest("Robin,GameFinish", 4, 50), ST::SP_Daily, c.Record);
  EXPECT_EQ(r.Progress, c.Progress);
  EXPECT_FLOAT_EQ(r.Fill, c.Fill);
  EXPECT_EQ(r.Claimable, c.Claimable);
  EXPECT_EQ(r.Claimed, c.Claimed);
  EXPECT_EQ(r.Reward, "+50") << "the reward's minimum";
}

// An amount of 9 against 4 required is capped in both outputs, "4/4" and 800, and makes the quest
// claimable. A claimed entry wins over its amount: with only 1 of 4 it still reads "4/4" and full,
// but offers no second claim. The weekly entry has the right conditionals and enough progress, yet
// the daily row stays at "0/4" because progress belongs to one list.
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
  // The lists are later passed as coop, hunt, daily, with no weekly one, so neither the order nor
  // the number of sections can come from the input.
  QuestsData daily{ST::SP_Daily, {Quest("A", 1, 5), Quest("B", 1, 5)}, ""};
  QuestsData coop{ST::SP_Coop, {Quest("C", 2, 5)}, ""};
  QuestsData hunt{ST::SP_Hunt, {Quest("D", 3, 5)}, ""};
  // A is finished and unclaimed, B is already claimed, C has its 2 of 2, and D has no entry at
  // all. Only A and C may count towards a badge.
  const std::vector<SingleQuestData> record = {Entry("A", ST::SP_Daily, 1, false), Entry("C", ST::SP_Coop, 2, false),
                                               Entry("B", ST::SP_Daily, 1, true)};
  // The first of the two period strings belongs to the daily section.
  const SPQuestControl::View v = SPQuestControl::Compose({coop, hunt, daily}, {"2027-01-01", "2026-12-28"}, record);
  ASSERT_EQ(v.Sections.size(), 4u);
  EXPECT_EQ(v.Sections[0].SaveType, ST::SP_Daily);
  EXPECT_EQ(v.Sections[0].Period, "2027-01-01");
  EXPECT_EQ(v.Sections[0].Claimable, 1);
  EXPECT_EQ(v.Sections[1].SaveType, ST::SP_Weekly);
  // A missing list leaves an empty section in place instead of dropping it. Callers address
  // sections by index, so hunt has to stay at 2 and coop at 3.
  EXPECT_TRUE(v.Sections[1].Rows.empty()) << "no weekly list given";
  EXPECT_EQ(v.Sections[2].SaveType, ST::SP_Hunt);
  EXPECT_EQ(v.Sections[3].SaveType, ST::SP_Coop);
  EXPECT_EQ(v.Sections[3].Claimable, 1);
  // The total adds up the sections' badges: 1 daily, 0 weekly, 0 hunt and 1 coop.
  EXPECT_EQ(v.TotalClaimable, 2);
}

class QuestPanelTest : public testsupport::PanelTest {
 protected:
  void TearDown() override {
    // The Reader is static and captures a vector local to the test body, which is already
    // destroyed when TearDown runs. It is cleared before the base class tears down, so that no
    // later refresh reads through it.
    QuestListsSource::Reader = nullptr;
    PanelTest::TearDown();
  }
};

TEST_F(QuestPanelTest, ItShowsTheSessionsCopyOfTheLists) {
  std::vector<QuestsData> session = {{ST::SP_Daily, {Quest("Renewed", 3, 7)}, ""}};
  // The Reader hands out a pointer to the vector, not a copy, which is what lets the panel see a
  // list that was changed in place.
  QuestListsSource::Reader = [&session] { return &session; };
  SPQuestControl* panel = SPQuestControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  panel->Open();
  ASSERT_EQ(panel->State().Sections[0].Rows.size(), 1u);
  EXPECT_EQ(panel->State().Sections[0].Rows[0].Description, "Q_Renewed");
  // Renewed in place: the panel's next refresh shows the new list.
  session[0].QuestInfos = {Quest("Again", 1, 1), Quest("More", 1, 1)};
  // The change alone notifies nobody; the refresh reads the list again through the Reader and goes
  // from one row to two.
  panel->UpdatePanel();
  EXPECT_EQ(panel->State().Sections[0].Rows.size(), 2u);
}

// Seconds is the time left in the period. List selects the format, as daily and weekly lists write
// the same time differently.
struct TimeCase {
  std::string Name;
  ST List;
  int Seconds;
  std::string Text;
};
class QuestTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(QuestTimeTextTest, TheCountdownReadsInTheListsUnits) {
  EXPECT_EQ(SPQuestControl::TimeText(GetParam().List, GetParam().Seconds), GetParam().Text);
}

// Units are rounded down: 19800 s is five and a half hours and reads "5H", and 86399 s is still
// "23H". The daily text shows one unit, switching to minutes under an hour. The weekly text leaves
// out zero parts and drops minutes once there are hours, so 10920 s is "3H ", and each part brings
// its own trailing space. At zero the daily text is "0m" and the weekly one is empty.
INSTANTIATE_TEST_SUITE_P(Lists, QuestTimeTextTest,
                         ::testing::Values(TimeCase{"DailyHours", ST::SP_Daily, 5 * 3600 + 1800, "5H"},
                                           TimeCase{"DailyLastHour", ST::SP_Daily, 30 * 60 + 59, "30m"},
                                           TimeCase{"DailyAlmostADay", ST::SP_Daily, 86399, "23H"},
                                           TimeCase{"DailyOver", ST::SP_Daily, 0, "0m"},
                                           TimeCase{"WeeklyDaysAndHours", ST::SP_Weekly, 6 * 86400 + 23 * 3600 + 59,
                                                    "6D 23H "},
                                           TimeCase{"WeeklyDaysNoHours", ST::SP_Weekly, 2 * 86400 + 30 * 60, "2D "},
                                           TimeCase{"WeeklyHoursOnly", ST::SP_Weekly, 3 * 3600 + 120, "3H "},
                                           TimeCase{"WeeklyMinutesOnly", ST::SP_Weekly, 30 * 60, "30m "},
                                           TimeCase{"WeeklyOver", ST::SP_Weekly, 0, ""}),
                         testsupport::RowName());

// The daily and weekly sections ask for their period's list once, count it down on game time and
// ask again when it ends; the rows follow the session's list as renewed.
TEST_F(QuestPanelTest, TheTimedSectionsCountTheirPeriodDownAndAskForTheNextListWhenItEnds) {
  std::vector<QuestsData> session = {{ST::SP_Daily, {Quest("A", 1, 1)}, ""}, {ST::SP_Weekly, {Quest("B", 1, 1)}, ""}};
  QuestListsSource::Reader = [&session] { return &session; };
  // Collects the recurrence of each request in order: 1 for the daily list, 2 for the weekly one.
  std::vector<int> asked;
  auto sub = ProgressionRequests::OnQuestListRequested.Subscribe([&](int r) { asked.push_back(r); });
  SPQuestControl* panel = SPQuestControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  panel->Open();
  // A second refresh while both answers are still outstanding must not repeat the requests.
  panel->UpdatePanel();
  EXPECT_EQ(asked, (std::vector<int>{1, 2})) << "each list once";
  // Until an answer brings the seconds left, the section has no countdown to show.
  EXPECT_FALSE(panel->State().Sections[0].Timed);
  // The session's list is changed before the event is raised, since the handler rebuilds its rows
  // from that list.
  session[0].QuestInfos = {Quest("C", 1, 1), Quest("D", 1, 1), Quest("E", 1, 1)};
  // 7201 s is one second over two hours, chosen so that the next tick lands exactly on the hour.
  ProgressionFlow::OnQuestListReady.Raise(1, "period", session[0], 2 * 3600 + 1);
  // 90000 s is 86400 + 3600, which reads "1D 1H ".
  ProgressionFlow::OnQuestListReady.Raise(2, "period", session[1], 90000);
  const double start = engine::Time::GameTime();
  EXPECT_EQ(panel->State().Sections[0].Rows.size(), 3u) << "rebuilt from the renewed list";
  EXPECT_EQ(panel->State().Sections[0].TimeText, "2H");
  EXPECT_EQ(panel->State().Sections[1].TimeText, "1D 1H ");
  // One second has come off, 7201 to 7200, and the text still reads "2H". Losing one second more
  // would turn it into "1H".
  RunTo(start + 1.5);
  EXPECT_EQ(panel->State().Sections[0].TimeText, "2H");
  EXPECT_EQ(panel->State().Sections[0].SecondsLeft, 2 * 3600);
  EXPECT_EQ(panel->State().Sections[0].TimeText, "2H");
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  // A period of only 2 s lets the test cross its end. After 1.5 s it reads "0m" but is not over,
  // so nothing is asked yet; a further second takes it past the end.
  ProgressionFlow::OnQuestListReady.Raise(1, "next", session[0], 2);
  RunTo(engine::Time::GameTime() + 1.5);
  EXPECT_EQ(panel->State().Sections[0].TimeText, "0m");
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  RunTo(engine::Time::GameTime() + 1);
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 1})) << "the ended daily list asks once for the next";
  // No answer is given to the third request. Waiting longer shows that an ended period asks once
  // and does not repeat on each tick.
  RunTo(engine::Time::GameTime() + 2);
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 1}));
}

class QuestPanelServiceTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    // The records have to be loaded and start-up's own saves drained before a test compares gold
    // or progress. The flow is ensured last, because the tests reach it through Instance().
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
  // This list exists only in the test's own vector. The panel reads it through the Reader, while
  // the service keeps its own copy and never receives this one.
  std::vector<QuestsData> forged = {{ST::SP_Hunt, {Quest("GameFinish", 1, 100000)}, ""}};
  QuestListsSource::Reader = [&forged] { return &forged; };
  SPQuestControl* panel = SPQuestControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  const QuestInfo& quest = forged[0].QuestInfos[0];
  // Writes the required amount straight into the local record, unclaimed, which is all the panel
  // needs to offer the claim.
  Hub().QuestsDataController->SetPlayerQuestsData(quest.QuestType, ST::SP_Hunt, quest.Conditionals,
                                                  quest.RequiredAmount, false, false);
  panel->Open();
  // Index 2 is the hunt section in the fixed order, although the reader supplies just one list.
  ASSERT_TRUE(panel->State().Sections[2].Rows[0].Claimable);
  const int gold = Hub().BankDataController->BankData.Data.PlayerGold;
  int hooks = 0;
  auto hook = TutorialEvents::OnQuestRewardClaimed.Subscribe([&] { ++hooks; });
  // The hook is raised when the claim starts, before the service answers, so it counts accepted
  // presses and not payments. The second call finds ClaimRunning set and returns without raising
  // it again.
  panel->ClaimReward(2, 0);
  EXPECT_TRUE(panel->State().ClaimRunning);
  panel->ClaimReward(2, 0);
  EXPECT_EQ(hooks, 1) << "one claim at a time";
  ASSERT_TRUE(recordstest::PumpUntil([] { return ProgressionFlow::Instance()->PendingClaim().IsDone(); }));
  // The answer being in does not mean the panel has handled it; the extra frames let it clear
  // ClaimRunning before the state is read.
  engine::Engine::StepFrames(30);
  EXPECT_FALSE(RewardManager::Instance()->LastGrantPaid());
  EXPECT_FALSE(panel->State().ClaimRunning);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, gold);
  EXPECT_FALSE(panel->State().Sections[2].Rows[0].Claimed) << "a refused quest is not ticked";
  // This fixture has no TearDown that clears the Reader, so the test drops the pointer to its
  // local list itself.
  QuestListsSource::Reader = nullptr;
}

// A new player's daily list is stored as the session holds it; once its period is over the next
// refresh draws 3 or 4 of the pool's quests into the session's list in place, the service stores
// them, and the old list's progress goes while the other lists' stays.
TEST_F(QuestPanelServiceTest, AnEndedDailyPeriodRenewsTheSessionsListFromThePoolAndClearsItsProgressOnly) {
  // The content has to be loaded for this test because renewed quests are drawn from its pool, and
  // the last checks compare against that same pool.
  auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  ASSERT_TRUE(ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty());
  QuestManager* quests = QuestManager::CreateDefault();
  ASSERT_NE(quests->QuestsDatas, nullptr);
  ProgressionFlow* flow = ProgressionFlow::Instance();
  // Looks the daily list up anew on each call and returns a reference into the session's lists.
  // The static empty list only gives the reference something to refer to when no daily list
  // exists; the check on design then stops the test.
  auto daily = [&]() -> QuestsData& {
    for (QuestsData& l : *quests->QuestsDatas)
      if (l.QuestSaveType == ST::SP_Daily) return l;
    static QuestsData none;
    return none;
  };
  // A copy, because the renewal overwrites the session's list in place and the old size would be
  // lost.
  const std::vector<QuestInfo> design = daily().QuestInfos;
  ASSERT_FALSE(design.empty());
  int ready = 0;
  // Counts answers for recurrence 1 only, so a weekly answer arriving in between cannot raise the
  // number.
  auto sub = ProgressionFlow::OnQuestListReady.Subscribe(
      [&](int r, const std::string&, const QuestsData&, int) { ready += r == 1; });
  flow->RefreshQuestList(Enums::Recurrence::Daily);
  ASSERT_TRUE(recordstest::PumpUntil([&] { return flow->PendingQuestList(Enums::Recurrence::Daily).IsDone(); }));
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(daily().QuestInfos.size(), design.size()) << "no period yet: the list in use is stored";
  // The refresh time is kept to show later that a new period was stored; an empty string means
  // that none was.
  const std::string first =
      Hub()
          .RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Quest, Enums::Recurrence::Daily)
          .RefreshTime.value_or("");
  EXPECT_FALSE(first.empty());
  // One entry in the daily list and one in the hunt list, so that the renewal can be seen to clear
  // the first and leave the second.
  Hub().QuestsDataController->SetPlayerQuestsData(QT::PlayerEvents, ST::SP_Daily, "Old", 3, false, false);
  Hub().QuestsDataController->SetPlayerQuestsData(QT::PlayerEvents, ST::SP_Hunt, "Kept", 3, false, false);
  // Two full days put the service past the end of a daily period, whatever time of day the period
  // began.
  AdvanceServiceClock(2 * 86400.0);
  flow->RefreshQuestList(Enums::Recurrence::Daily);
  ASSERT_TRUE(recordstest::PumpUntil([&] { return flow->PendingQuestList(Enums::Recurrence::Daily).IsDone(); }));
  EXPECT_EQ(ready, 2);
  const std::vector<QuestInfo>& renewed = daily().QuestInfos;
  EXPECT_GE(renewed.size(), 3u);
  EXPECT_LE(renewed.size(), 4u);
  const QuestsData& pool = GameDataManager::Instance()->Content().RandomQuestData;
  // The description key and the conditionals must match the same pool entry, so a quest pieced
  // together from two entries would fail.
  for (const QuestInfo& q : renewed)
    EXPECT_TRUE(std::any_of(
        pool.QuestInfos.begin(), pool.QuestInfos.end(),
        [&](const QuestInfo& p) { return p.DescriptionKey == q.DescriptionKey && p.Conditionals == q.Conditionals; }))
        << q.DescriptionKey << " is not the pool's";
  CS_RefreshData stored =
      Hub().RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Quest, Enums::Recurrence::Daily);
  EXPECT_NE(stored.RefreshTime.value_or(""), first);
  QuestsData storedList;
  // The stored list is JSON kept as text inside the refresh record, so it is parsed and read back
  // into a QuestsData before its size is compared.
  ASSERT_TRUE(engine::json::ReadValue(engine::json::Parse(stored.RefreshSaveData.value_or("")).value(), storedList));
  EXPECT_EQ(storedList.QuestInfos.size(), renewed.size()) << "the service stores the list the session shows";
  EXPECT_EQ(Hub().QuestsDataController->GetPlayerQuestData(ST::SP_Daily).size(), 0u);
  EXPECT_EQ(Hub().QuestsDataController->GetPlayerQuestData(ST::SP_Hunt).size(), 1u);
}

}  // namespace
