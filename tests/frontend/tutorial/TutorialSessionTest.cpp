// A whole new player's menu tutorial: after the intro match, eight menu visits with a match after
// each, the scripted player following only the screen. The matches here are the service's own
// counted matches (their trophies) and the records the end of a match writes (the played count, the
// first-match flag, piggy savings), standing in for the matches the app session plays.
#include <sstream>

#include "TutorialFixture.h"
#include "app/session/TutorialSteps.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"

namespace tutorialtest {
namespace {

class TutorialSessionTest : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    // The menu session builds its own machine.
    engine::World::DestroyImmediate(&Machine->GetGameObject());
    Machine = nullptr;
  }
  void MatchEnds() {
    EarnCounters(14, 1);
    BasicCloudSaveDataController& basic = Basic();
    basic.BasicData.Data.TotalPlayedMatch += 1;
    basic.SetFirstMatchCompleted();
    // The bank is the service's: the saving a match leaves is seeded there, then read back.
    _saving += 0.1;
    auto seeded = Call("seedTestingDollars", {{"piggySaving", _saving}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(seeded.IsSuccess()) << seeded.Reply.dump();
    recordstest::Await(Hub().PiggyBankController->UpdateData());
    PlayerPrefsManager::SetIsPiggyBankSavingGainedLastSession(true);
    recordstest::Await(basic.SavePlayerBasicData());
    recordstest::Await(Hub().BankDataController->UpdateData());
  }
  double _saving = 0;
};

TEST_F(TutorialSessionTest, ANewPlayerIsLedFromTheNameToTheCoopModeInEightMatches) {
  Flags() = PlayerTutorialProgressData{};
  Flags().IsGamePlayCompleted = true;  // the intro match
  Basic().BasicData.Data.TotalPlayedMatch = 0;
  PlayerPrefsManager::SetMainMenuCountOnSession(0);
  std::ostringstream out;
  session::TutorialSession visit(out, "Rookie");
  for (int match = 0;; ++match) {
    visit.EnterMenu();
    ASSERT_TRUE(visit.PlayVisit()) << out.str();
    visit.LeaveMenu();
    if (match == 8) break;
    MatchEnds();
  }
  SCOPED_TRACE(out.str());
  const PlayerTutorialProgressData& f = Flags();
  EXPECT_EQ(Basic().GetTutorialState(), 8);
  EXPECT_TRUE(f.IsPiggyTutorialComplete);
  EXPECT_EQ(Basic().GetPlayerBasicData(), "Rookie");
  // The piggy step's spin was granted by the service and spent by the wheel.
  EXPECT_NE(out.str().find("piggy step: spins before"), std::string::npos);
  DrainSaves();
  auto bank = Stored(GromvarConstants::CloudDataConstants::CS_PlayerBankData);
  ASSERT_TRUE(bank);
  EXPECT_EQ((*bank)["PiggyWheel"].get<int>(), 0);
  auto stored = Stored(GromvarConstants::CloudDataConstants::CS_PlayerBasicData);
  ASSERT_TRUE(stored);
  EXPECT_TRUE((*stored)["TutorialProgressData"]["IsCoopEventCompleted"].get<bool>());
  // The co-op step ended at the co-op play, after its mode button was pressed.
  EXPECT_NE(out.str().find("presses CoopModeButton"), std::string::npos);
}

}  // namespace
}  // namespace tutorialtest
