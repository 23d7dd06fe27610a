// The result panels' analytics as the sink records them.
#include <string>

#include "heroes/PlayerXPController.h"
#include "match/ResultMatchFacts.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/UICoopCompletePanel.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/AnalyticsSink.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "tests/match/MatchFixture.h"

namespace matchtest {
namespace {

struct HuntCase {
  std::string Name;
  int Finished = 0;  // matches finished before this one
  bool LocalDead = false;
  std::string EndType;      // stage_end's completion type
  int TutorialGameId = -1;  // -1: no tutorial_game_end
};

// Tests take a Mark, show a panel, then ask Named for the events written after that offset, so
// events from earlier steps in the same file stay out of the counts.
class ResultAnalyticsTest : public MatchFixture, public ::testing::WithParamInterface<HuntCase> {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ASSERT_TRUE(
        Pump([] { return CloudAnalyticsController::Instance() && CloudAnalyticsController::Instance()->IsInited(); }));
  }
  // Waits until nothing is being sent, since an event still on its way would be absent from the
  // file. Returns the params of the matching lines in file order; an empty vector means the event
  // was not sent.
  std::vector<engine::Json> Named(const std::string& name, uint64_t from) {
    EXPECT_TRUE(Pump([] { return !cloud::Analytics::IsSending(); }));
    std::vector<engine::Json> out;
    for (const auto& l : cloud::AnalyticsSink::Read(DataDir / "analytics.jsonl", from).Lines)
      if (l["name"] == name) out.push_back(l["params"]);
    return out;
  }
  // The wait comes before the size is read: an event still being sent would otherwise land past
  // the mark and be counted as the next step's.
  uint64_t Mark() {
    EXPECT_TRUE(Pump([] { return !cloud::Analytics::IsSending(); }));
    return cloud::AnalyticsSink::SizeOf(DataDir / "analytics.jsonl");
  }
  // The match that runs is a hunt whatever mode is passed. The mode is switched only after the
  // end, so the panels see the wanted mode over a finished hunt scene. The high chest count keeps
  // a due chest from opening ahead of the result.
  void EndedMatch(Enums::GameMode mode, int finished, int modePlays) {
    SetPlayer(true, finished, modePlays);
    PlayerPrefsManager::SetOpenGameEndChestCount(1000);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
    GameManager::Instance()->RPC_TimeEnded(GameEndType::TimeIsUp);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 5));
    App()->SetCurrentGameMode(mode);
  }
};

TEST_P(ResultAnalyticsTest, StageEndCarriesTheCompletionTypeAndEarlyMatchesTheirTutorialId) {
  const HuntCase& c = GetParam();
  EndedMatch(Enums::GameMode::Hunt, c.Finished, 5);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  ASSERT_NE(local, nullptr);
  local->PlayerXPController()->PlayerGainedXP(50000, false);  // first among the living
  // The living are placed ahead of the dead whatever their XP, so the same 50000 XP that wins in
  // the other rows ends as Defeated when the local hero is dead.
  local->SetIsDead(c.LocalDead);
  const uint64_t from = Mark();
  ResultPanels::Open(GameEndType::TimeIsUp);
  const std::vector<engine::Json> stageEnd = Named("stage_end", from);
  ASSERT_EQ(stageEnd.size(), 1u);
  EXPECT_EQ(stageEnd[0]["endType"], c.EndType);
  const std::vector<engine::Json> tutorial = Named("tutorial_game_end", from);
  if (c.TutorialGameId < 0) {
    EXPECT_TRUE(tutorial.empty());
  } else {
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0]["tutorial_game_id"], c.TutorialGameId);
    EXPECT_EQ(tutorial[0]["match_id"], GameManager::Instance()->CurrentSessionID);
  }
  // A second show sends nothing again.
  const uint64_t again = Mark();
  ResultPanels::Open(GameEndType::TimeIsUp);
  EXPECT_TRUE(Named("stage_end", again).empty());
}

// In the early rows the tutorial id is the number of finished matches plus one: 0 finished gives
// 1, 1 finished gives 2. With 5 finished no tutorial event is expected, so -1 selects the empty
// check.
INSTANTIATE_TEST_SUITE_P(Table, ResultAnalyticsTest,
                         ::testing::Values(HuntCase{"FirstMatchVictory", 0, false, "Victory", 1},
                                           HuntCase{"SecondMatch", 1, false, "Victory", 2},
                                           HuntCase{"LaterMatch", 5, false, "Victory", -1},
                                           HuntCase{"DeadLocalHeroDefeated", 5, true, "Defeated", -1}),
                         testsupport::RowName());

// Its test runs with TEST_F and has no parameter: it can use the inherited helpers but must not
// call GetParam.
class ModeTutorialIdTest : public ResultAnalyticsTest {};

TEST_F(ModeTutorialIdTest, TheFirstCoopAndSurviveMatchesSendTheirTutorialIds) {
  EndedMatch(Enums::GameMode::Coop, 5, 5);
  CloudSaveController* hub = CloudSaveController::Instance();
  // These tutorial ids follow the mode's own play count, not the five matches finished overall, so
  // entries 1 and 2 go back to zero before the panels open.
  hub->PlayerStatsController->GetModeData(1).Play = 0;
  hub->PlayerStatsController->GetModeData(2).Play = 0;
  uint64_t from = Mark();
  UICoopCompletePanel::Instance()->ActivatePanel(true);
  std::vector<engine::Json> tutorial = Named("tutorial_game_end", from);
  ASSERT_EQ(tutorial.size(), 1u);
  EXPECT_EQ(tutorial[0]["tutorial_game_id"], 4);
  ASSERT_EQ(Named("stage_end", from).size(), 1u);
  EXPECT_EQ(Named("stage_end", from)[0]["endType"], "Victory");

  // Survive (and bounty hunt) report only with a survivor spawn area in the scene.
  App()->SetCurrentGameMode(Enums::GameMode::SurvivorIO);
  from = Mark();
  UISurviveCompletePanel::Instance()->ActivatePanel(true);
  EXPECT_TRUE(Named("events_end", from).empty());
  // Installing this reader is what makes the scene count as having a spawn area; the wave it
  // returns is not checked here.
  ResultMatchFacts::SurvivorSpawnAreaWave = [] { return 3; };
  App()->SetCurrentGameMode(Enums::GameMode::BounterHunter);
  // A new session id makes the next show a different match, since a repeated show of one match
  // counts once. The play count is zeroed again because the survive show above has added a play.
  GameManager::Instance()->CurrentSessionID = "second-match";
  hub->PlayerStatsController->GetModeData(2).Play = 0;
  from = Mark();
  UISurviveCompletePanel::Instance()->ActivatePanel(true);
  // The reader is static and would outlive this test, so it is dropped before an ASSERT below can
  // leave the function.
  ResultMatchFacts::Reset();
  const std::vector<engine::Json> events = Named("events_end", from);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["endType"], "Defeated");
  tutorial = Named("tutorial_game_end", from);
  ASSERT_EQ(tutorial.size(), 1u) << "a bounty match before any finished survive match";
  EXPECT_EQ(tutorial[0]["tutorial_game_id"], 3);
}

}  // namespace
}  // namespace matchtest
