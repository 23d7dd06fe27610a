#include "MatchFixture.h"
#include "match/MapManager.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UIWarningPanel.h"

namespace matchtest {
namespace {

struct WholeMatch {
  Enums::GameMode Mode;
  const char* Scene;
  int Heroes;
  int Seconds;      // match length
  bool EndsByTime;  // within this test's run
  const char* Map;  // "" for none
};

std::string CaseName(const WholeMatch& c) { return testsupport::NameOf(c.Mode); }

class WholeMatchTest : public MatchFixture, public ::testing::WithParamInterface<WholeMatch> {};

// One whole headless match per mode with a match scene, from the menu's start to its end (by time
// where the mode's clock ends it, through the home button otherwise), checking the order of its events.
TEST_P(WholeMatchTest, AMatchRunsFromItsStartToItsEndInOrder) {
  const WholeMatch& c = GetParam();
  SetPlayer(true, 5, 5);
  HoldBackSpawnAreas();  // an end by time needs a living local hero
  StartMatch(c.Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10)) << ::testing::PrintToString(EventTexts());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name, c.Scene);
  EXPECT_EQ(static_cast<int>(Heroes().size()), c.Heroes);
  EXPECT_EQ(TimeManager::Instance()->TotalGameTime(), c.Seconds);

  if (c.EndsByTime) {
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, c.Seconds + 5.0));
    EXPECT_EQ(UIWarningPanel::Instance()->GameEndWarningPanel()->BannerKey(), "TIM2");
    EXPECT_EQ(UIWarningPanel::Instance()->GameEndWarningPanel()->BannerText(), "Time's up!");
  } else {
    RunFor(60);
    EXPECT_FALSE(Ended());
  }
  Controller()->DisconnectPlayer();
  RunFor(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name, "MainMenu");
  EXPECT_EQ(App()->NetworkRunner(), nullptr);

  // The order: the match scene, the local join, the map, the bots, the start, the clock, the end, the menu.
  const int scene = IndexOf(std::string("Scene ") + c.Scene);
  const int joined = IndexOf("PlayerJoined 1");
  const int started = IndexOf("OnGameStarted");
  const int menu = IndexOf("Scene MainMenu", started);
  EXPECT_LT(joined, scene) << "the join spawns the session, which changes the scene";
  EXPECT_LT(scene, started);
  const int mapEvent = [&] {
    for (size_t i = 0; i < Events.size(); ++i)
      if (Events[i].Text.rfind("MapSpawned ", 0) == 0) return static_cast<int>(i);
    return -1;
  }();
  if (std::string(c.Map).empty()) {
    EXPECT_EQ(mapEvent, -1);
  } else {
    ASSERT_GE(mapEvent, 0);
    EXPECT_EQ(Events[mapEvent].Text, std::string("MapSpawned ") + c.Map);
    EXPECT_LT(mapEvent, started);
  }
  EXPECT_EQ(CountEvents("OnGameStarted"), 1);
  if (c.EndsByTime) {
    EXPECT_EQ(CountEvents("OnGameEnded"), 1);
    EXPECT_LT(started, IndexOf("RemainingTime " + std::to_string(c.Seconds - 1)));
    EXPECT_LT(IndexOf("RemainingTime 0"), IndexOf("OnGameEnded"));
    EXPECT_LT(IndexOf("OnGameEnded"), menu);
  } else {
    EXPECT_EQ(CountEvents("OnGameEnded"), 0);
  }
  EXPECT_GT(menu, started);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WholeMatchTest,
    ::testing::Values(WholeMatch{Enums::GameMode::Hunt, "GameScene", 4, 180, true, "Canyon"},
                      WholeMatch{Enums::GameMode::Coop, "GameScene", 2, 180, true, "Fortress"},
                      WholeMatch{Enums::GameMode::BounterHunter, "GameScene", 1, 210, true, "Arena"},
                      WholeMatch{Enums::GameMode::SurvivorIO, "GameScene", 1, 100000, false, "Arena"},
                      WholeMatch{Enums::GameMode::Try, "TryScene", 1, 100000, false, "Training"},
                      WholeMatch{Enums::GameMode::AdvancedTry, "EnemyTestScene", 1, 100000, false, ""}),
    testsupport::RowName());

}  // namespace
}  // namespace matchtest
