/*
 * Checks how a quest's comma-separated conditions are matched against an event's text, and which
 * daily list the quest manager counts by. The matching is a pure function, so a table of event and
 * quest pairs covers it without any services. The list test needs the records running: it stores a
 * daily list through a service call, reads it into the session, and only then gives the manager a
 * different daily list. Completing one quest from each list shows in the quest record which of the
 * two was used.
 */
#include <gtest/gtest.h>

#include "match/QuestManager.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RefreshCloudSaveDataController.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

struct ConditionalCase {
  const char* Event;
  const char* Quest;
  bool Matches;
};

// Each comma-separated part, an empty one as "Empty", so "Hunt" and "Hunt," name different rows.
std::string Parts(const std::string& text) {
  // "Hunt," becomes "Hunt_Empty" and "Robin,,Hunt" becomes "Robin_Empty_Hunt". After a trailing
  // comma, from equals the text's length, which substr accepts and answers with an empty string,
  // so the last empty part is not lost.
  std::string out;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    out += (out.empty() ? "" : "_") + (part.empty() ? std::string("Empty") : part);
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

// Several rows share one event and "Hunt" is asked of two events, so neither text alone would give
// a row a unique name.
std::string CaseName(const ConditionalCase& c) {
  return testsupport::JoinName("Quest", Parts(c.Quest), "in", Parts(c.Event));
}

class ConditionalsControlTest : public ::testing::TestWithParam<ConditionalCase> {};

TEST_P(ConditionalsControlTest, AQuestMatchesWhenEachOfItsPartsOccursInTheEvent) {
  const ConditionalCase& c = GetParam();
  EXPECT_EQ(QuestManager::ConditionalsControl(c.Event, c.Quest), c.Matches) << c.Event << " / " << c.Quest;
}

// Order does not matter and the event may hold more parts than the quest, but case counts: "robin"
// is not found in "Robin". A wholly empty quest matches, although "Hunt," fails on an event that
// has no empty part.
INSTANTIATE_TEST_SUITE_P(Table, ConditionalsControlTest,
                         ::testing::Values(ConditionalCase{"Robin,GameFinish,Hunt", "", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Hunt", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Coop,GameFinish", false},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "GameFinish,Robin", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Robin,GameFinish,Hunt", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "robin", false},
                                           ConditionalCase{"Robin,Puffo", "Robin,Wave", false},
                                           ConditionalCase{"Robin", "Robin,GameFinish", false},
                                           ConditionalCase{"", "Hunt", false},
                                           // Empty parts are kept: a trailing comma asks for an empty event part.
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Hunt,", false},
                                           ConditionalCase{"Robin,,Hunt", "Hunt,", true}),
                         testsupport::RowName());

// The required 10 is above both amounts the list test passes to CompleteQuest, 7 and 1.
QuestInfo Quest(const char* key, const char* conditionals) {
  QuestInfo q;
  q.DescriptionKey = key;
  q.QuestType = Enums::QuestType::PlayerEvents;
  q.RequiredAmount = 10;
  q.Conditionals = conditionals;
  q.Reward = SingleReward{Enums::RewardType::Gold, 5, 5, 0};
  return q;
}

class QuestListsTest : public recordstest::RecordsFixture {};

// The daily list that counts is the one stored for its period, renewed in place in the session's
// copy; the design's daily quest no longer counts, the hunt list stays as it was.
TEST_F(QuestListsTest, TheStoredDailyListIsTheOneThatCounts) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  QuestsData stored{Enums::QuestSaveType::SP_Daily, {Quest("QUEST_MOVE", "Move")}, ""};
  // The list is JSON text inside the entry, and the entry is dumped to text again for the call, so
  // the quests are encoded twice.
  engine::Json entry = {{"RefreshSaveData", engine::json::WriteValue(stored).dump()},
                        {"RefreshTime", ""},
                        {"Recurrence", 1},
                        {"RefreshCount", 0}};
  ASSERT_TRUE(Call("SetRefreshTime", {{"RefreshType", 2}, {"RefreshData", entry.dump()}}).IsSuccess());
  // The stored list has to be in the session before SetQuestsDatas runs, because the manager's
  // lists are checked right after that call.
  ASSERT_EQ(recordstest::Await(Hub().RefreshDataController->UpdateData()), RecordReadOutcome::Fresh);

  QuestManager* manager = engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
  manager->SetQuestsDatas({QuestsData{Enums::QuestSaveType::SP_Daily, {Quest("QUEST_FINISH", "GameFinish")}, ""},
                           QuestsData{Enums::QuestSaveType::SP_Hunt, {Quest("QUEST_WAVE", "Wave")}, ""}});
  // One quest means the stored list replaced the design's list instead of being added to it; it
  // also guards the index used next.
  ASSERT_EQ((*manager->QuestsDatas)[0].QuestInfos.size(), 1u);
  EXPECT_EQ((*manager->QuestsDatas)[0].QuestInfos[0].DescriptionKey, "QUEST_MOVE");
  EXPECT_EQ((*manager->QuestsDatas)[1].QuestInfos[0].DescriptionKey, "QUEST_WAVE");
  auto& record = *Hub().QuestsDataController;
  manager->CompleteQuest(Enums::QuestType::PlayerEvents, "Robin,Move", 7, true);
  // This event does contain "GameFinish", so the -1 below comes from the design quest being out of
  // the list and not from an event that fails to match.
  manager->CompleteQuest(Enums::QuestType::PlayerEvents, "Robin,GameFinish,Hunt", 1, true);
  EXPECT_GE(record.FindQuestData(Enums::QuestType::PlayerEvents, Enums::QuestSaveType::SP_Daily, "Move"), 0);
  EXPECT_EQ(record.FindQuestData(Enums::QuestType::PlayerEvents, Enums::QuestSaveType::SP_Daily, "GameFinish"), -1);
}

}  // namespace
