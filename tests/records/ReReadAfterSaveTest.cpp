// A record read back after its own save: the service sends the text again only when the stored
// record is not the copy the client holds (the service merged the save, or wrote the record
// since), and the read always ends with what is stored, on the embedded service and over loopback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

struct Case {
  const char* Name;
  const char* Key;
  // The local change, saved whole and awaited.
  std::function<void(CloudSaveController&)> SaveChange;
  std::function<engine::Task<RecordReadOutcome>(CloudSaveController&)> ReRead;
  // A server-side write after the save (the stored record moves on without the client).
  bool WrittenSince;
};

engine::Task<RecordReadOutcome> ReReadQuests(CloudSaveController& hub) {
  return hub.QuestsDataController->UpdateData();
}
engine::Task<RecordReadOutcome> ReReadBank(CloudSaveController& hub) { return hub.BankDataController->UpdateData(); }

void SaveQuest(CloudSaveController& hub) {
  hub.QuestsDataController->SetPlayerQuestsData(Enums::QuestType::EnemyKill, Enums::QuestSaveType::General, "kills", 7,
                                                false, false);
  hub.QuestsDataController->SavePlayerQuestData();
}
// Counters the service does not take from a whole save: it stores its own record instead.
void SaveForgedBank(CloudSaveController& hub) {
  hub.BankDataController->BankData.Data.PlayerGold = 424242;
  hub.BankDataController->SavePlayerBankData();
}

const Case kCases[] = {
    {"QuestsStoredAsSent", CloudDataConstants::CS_PlayerQuestData, SaveQuest, ReReadQuests, false},
    {"QuestsWrittenSince", CloudDataConstants::CS_PlayerQuestData, SaveQuest, ReReadQuests, true},
    {"BankMergedByTheService", CloudDataConstants::CS_PlayerBankData, SaveForgedBank, ReReadBank, false},
};

struct Row {
  const Case* What;
  Backend Via;
};
std::string CaseName(const Row& row) { return testsupport::JoinName(row.What->Name, CaseName(row.Via)); }

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Case& c : kCases)
    for (Backend b : {Backend::Local, Backend::CloudServer}) rows.push_back({&c, b});
  return rows;
}

class ReReadAfterSaveTest : public RecordsFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override { StartUp(GetParam().Via); }
};

TEST_P(ReReadAfterSaveTest, TheReadEndsWithWhatIsStored) {
  const Case& c = *GetParam().What;
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  c.SaveChange(Hub());
  ASSERT_TRUE(DrainSaves());
  if (c.WrittenSince) {
    auto stored = Stored(c.Key);
    ASSERT_TRUE(stored);
    (*stored)["QuestsDatas"].push_back({{"CurrentAmount", 3},
                                        {"IsClaim", false},
                                        {"QuestType", 0},
                                        {"Conditionals", "written by the service"},
                                        {"QuestSaveType", 0}});
    WriteRaw(c.Key, stored->dump());
  }
  EXPECT_EQ(Await(c.ReRead(Hub())), RecordReadOutcome::Fresh);
  auto stored = Stored(c.Key);
  ASSERT_TRUE(stored);
  auto held = engine::json::Parse(Hub().FindController(c.Key)->LocalText());
  ASSERT_TRUE(held);
  EXPECT_EQ(*held, *stored) << "the held record is what is stored";
  // A second read with nothing changed in between holds the same.
  EXPECT_EQ(Await(c.ReRead(Hub())), RecordReadOutcome::Fresh);
  EXPECT_EQ(*engine::json::Parse(Hub().FindController(c.Key)->LocalText()), *stored);
}

INSTANTIATE_TEST_SUITE_P(Records, ReReadAfterSaveTest, ::testing::ValuesIn(Rows()), testsupport::RowName());

}  // namespace
