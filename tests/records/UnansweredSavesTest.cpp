// Record saves against the real cloud-server program while it stops answering (SIGSTOP) for longer
// than the client's time-out, then answers again (SIGCONT): every save is kept until answered and
// its change arrives once, within the run and, when the app went in between, after the next start.
// A missing program fails these tests.
#include <signal.h>

#include <gtest/gtest.h>

#include "RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "tests/support/CloudServerProcess.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class UnansweredSavesTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    ASSERT_TRUE(std::filesystem::exists(testsupport::CloudServerProgram()))
        << "cloud-server was not built: " << testsupport::CloudServerProgram();
    _program = std::make_unique<testsupport::CloudServerProcess>(testsupport::CloudServerProgram(), _root / "server",
                                                                 std::filesystem::path(GAME_SOURCE_DIR) / "content");
    ASSERT_GT(_program->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _program->Url());
    engine::Settings::Set("cloud.timeoutSeconds", "1");
  }
  void TearDown() override {
    if (_program) _program->Signal(SIGCONT);
    RecordsFixture::TearDown();
    _program.reset();
  }

  // Two matches and three quests, each saved at once, none awaited.
  void PlayWhileUnanswered() {
    for (int match = 0; match < 2; ++match)
      Hub().PlayerStatsController->GameCompleted(Enums::GameMode::Hunt, match == 0, 1);
    for (int q = 0; q < 3; ++q) {
      Hub().QuestsDataController->SetPlayerQuestsData(Enums::QuestType::EnemyKill, Enums::QuestSaveType::SP_Daily,
                                                      "quest " + std::to_string(q), q + 1, false, false);
      Hub().QuestsDataController->SavePlayerQuestData();
    }
  }
  void ExpectEveryChangeOnce() {
    auto stats = Stored(CloudDataConstants::CS_PlayerStatsData);
    ASSERT_TRUE(stats);
    ASSERT_EQ((*stats)["PlayerStats"].size(), 1u) << stats->dump();
    EXPECT_EQ((*stats)["PlayerStats"][0]["Play"], 2);
    EXPECT_EQ((*stats)["PlayerStats"][0]["Win"], 1);
    auto quests = Stored(CloudDataConstants::CS_PlayerQuestData);
    ASSERT_TRUE(quests);
    ASSERT_EQ((*quests)["QuestsDatas"].size(), 3u) << quests->dump();
    for (int q = 0; q < 3; ++q) {
      EXPECT_EQ((*quests)["QuestsDatas"][q]["Conditionals"], "quest " + std::to_string(q));
      EXPECT_EQ((*quests)["QuestsDatas"][q]["CurrentAmount"], q + 1);
    }
  }
  // Real time passes while the frames step (the retries wait in real time).
  void WaitSeconds(double seconds) {
    PumpUntil([] { return false; }, seconds);
  }

  std::unique_ptr<testsupport::CloudServerProcess> _program;
};

TEST_F(UnansweredSavesTest, SavesThatTimedOutAreSentAgainAndArriveOnce) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  engine::LogCapture log;
  _program->Signal(SIGSTOP);
  PlayWhileUnanswered();
  WaitSeconds(2.5);  // past the time-out and the first repeat
  EXPECT_TRUE(log.Contains("got no answer from the service"));
  EXPECT_GT(Hub().PendingSaveCount(), 0) << "kept until answered";
  _program->Signal(SIGCONT);
  ASSERT_TRUE(PumpUntil([&] { return Hub().PendingSaveCount() == 0; }, 60));
  ExpectEveryChangeOnce();
  EXPECT_FALSE(std::filesystem::exists(CloudSaveController::PendingSavesPath())) << "nothing left for the next start";
}

TEST_F(UnansweredSavesTest, WhatIsUnansweredWhenTheAppGoesIsSentAfterTheNextStart) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  _program->Signal(SIGSTOP);
  PlayWhileUnanswered();
  WaitSeconds(1.5);
  RestartApp();
  ASSERT_TRUE(std::filesystem::exists(CloudSaveController::PendingSavesPath()));
  // The stopped program still holds the first requests; it answers them once it goes on.
  _program->Signal(SIGCONT);
  // The start queues behind the held requests; on a loaded machine that takes longer than the short
  // time-out the held saves needed.
  engine::Settings::Set("cloud.timeoutSeconds", "10");
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  ExpectEveryChangeOnce();
  EXPECT_EQ(Hub().PlayerStatsController->GetModeData(0).Play, 2) << "the held record has the change too";
  EXPECT_FALSE(std::filesystem::exists(CloudSaveController::PendingSavesPath()));
}

}  // namespace
