// The analytics of a headless match as the sink records them: the start funnel, the match-making
// wait, the clock's 20-second steps and the match id the menus report afterwards.
#include "MatchFixture.h"
#include "match/CameraController.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/AnalyticsSink.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"

namespace matchtest {
namespace {

class MatchAnalytics : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ASSERT_TRUE(
        Pump([] { return CloudAnalyticsController::Instance() && CloudAnalyticsController::Instance()->IsInited(); }));
    MarkSink();
  }
  std::filesystem::path Sink() const { return DataDir / "analytics.jsonl"; }
  void MarkSink() {
    ASSERT_TRUE(Pump([] { return !cloud::Analytics::IsSending(); }));
    _from = cloud::AnalyticsSink::SizeOf(Sink());
  }
  std::vector<engine::Json> Lines() {
    EXPECT_TRUE(Pump([] { return !cloud::Analytics::IsSending(); }));
    return cloud::AnalyticsSink::Read(Sink(), _from).Lines;
  }
  // "name" or "name <step>" for the funnel and the clock's steps.
  std::vector<std::string> Sequence() {
    std::vector<std::string> out;
    for (const auto& l : Lines()) {
      std::string name = l["name"];
      const auto& p = l["params"];
      if (name == "after_grom_wheel_step") name += " " + std::to_string(p["step_id"].get<int>());
      if (name == "stage_step") name += " " + std::to_string(p["step_number"].get<int>());
      if (name == "tutorial_game_step")
        name += " " + std::to_string(p["tutorial_game_id"].get<int>()) + "/" +
                std::to_string(static_cast<int>(p["step_number"].get<double>()));
      out.push_back(name);
    }
    return out;
  }
  std::vector<engine::Json> Named(const std::string& name) {
    std::vector<engine::Json> out;
    for (const auto& l : Lines())
      if (l["name"] == name) out.push_back(l["params"]);
    return out;
  }

 private:
  uint64_t _from = 0;
};

struct ModeCase {
  Enums::GameMode Mode;
  bool IntroDone;
  std::vector<std::string> Events;  // in the first 45 s
};

std::string CaseName(const ModeCase& c) { return testsupport::JoinName(c.Mode, c.IntroDone ? "" : "IntroNotDone"); }

class MatchAnalyticsPerMode : public MatchAnalytics, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MatchAnalyticsPerMode, AMatchSendsItsStartFunnelThenTheClocksSteps) {
  const ModeCase& c = GetParam();
  // No fight: the co-op king would fall to the map's enemies within these 45 s and end the match.
  HoldBackSpawnAreas();
  SetPlayer(c.IntroDone, c.IntroDone ? 5 : 0, c.IntroDone ? 5 : 0);
  StartMatch(c.Mode);
  RunUntil([&] { return Started(); }, 10);
  RunFor(45);
  EXPECT_EQ(Sequence(), c.Events);
}

const std::vector<std::string> kWaitedStart = {"matchmaking_start",       "after_grom_wheel_step 3",
                                               "after_grom_wheel_step 4", "after_grom_wheel_step 5",
                                               "matchmaking_end",         "after_grom_wheel_step 6"};
// The intro banner's end sends the mode's stage start before the match starts.
std::vector<std::string> WithSteps(std::vector<std::string> start, std::vector<std::string> bannerEnd, int steps) {
  start.insert(start.end(), bannerEnd.begin(), bannerEnd.end());
  for (int i = 1; i <= steps; ++i) start.push_back("stage_step " + std::to_string(i));
  return start;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MatchAnalyticsPerMode,
    ::testing::Values(
        ModeCase{Enums::GameMode::Hunt, true, WithSteps(kWaitedStart, {"huntmode_stage_start", "stage_start"}, 2)},
        ModeCase{Enums::GameMode::Coop, true, WithSteps(kWaitedStart, {"coopmode_stage_start", "stage_start"}, 2)},
        ModeCase{Enums::GameMode::SurvivorIO, true, WithSteps(kWaitedStart, {"events_start"}, 2)},
        ModeCase{Enums::GameMode::BounterHunter, true, WithSteps(kWaitedStart, {"events_start"}, 2)},
        // No wait panel and no counting clock.
        ModeCase{Enums::GameMode::Try,
                 true,
                 {"after_grom_wheel_step 3", "after_grom_wheel_step 4", "after_grom_wheel_step 5"}},
        ModeCase{Enums::GameMode::AdvancedTry, true, kWaitedStart},
        // No match scene: the session starts, the match never does.
        ModeCase{Enums::GameMode::HardcoreHunt,
                 true,
                 {"matchmaking_start", "after_grom_wheel_step 3", "after_grom_wheel_step 4"}},
        // The in-match tutorial takes the start over: its first step, then the zoom it asks
        // for; the clock's steps wait for the tutorial's end.
        ModeCase{Enums::GameMode::IntroTutorial,
                 false,
                 {"after_grom_wheel_step 3", "after_grom_wheel_step 4", "after_grom_wheel_step 5",
                  "tutorialgame1_start", "tutorial_game_step 0/0", "tutorial_game_start"}}),
    testsupport::RowName());

// One match per case: the fixture's start flag belongs to the first match of a test.
struct ClockCase {
  double Seconds;
  int Steps;
};

std::string CaseName(const ClockCase& c) { return testsupport::JoinName(static_cast<int>(c.Seconds), "s"); }
class MatchAnalyticsClock : public MatchAnalytics, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MatchAnalyticsClock, TheClockStepsEveryTwentySecondsOfPlay) {
  const ClockCase& c = GetParam();
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  RunFor(c.Seconds + 0.5);
  auto steps = Named("stage_step");
  ASSERT_EQ(static_cast<int>(steps.size()), c.Steps) << c.Seconds << " s";
  for (int i = 0; i < c.Steps; ++i) {
    EXPECT_EQ(steps[i]["step_number"], i + 1);
    EXPECT_EQ(steps[i]["match_id"], App()->SessionID());
    EXPECT_EQ(steps[i]["mode_id"], 0);
  }
  EXPECT_TRUE(Named("tutorial_game_step").empty()) << "five matches played";
}

INSTANTIATE_TEST_SUITE_P(Seconds, MatchAnalyticsClock,
                         ::testing::Values(ClockCase{19, 0}, ClockCase{20, 1}, ClockCase{65, 3}),
                         testsupport::RowName());

struct FirstMatchesCase {
  int Played;
  std::vector<std::string> Sent;
};

std::string CaseName(const FirstMatchesCase& c) { return testsupport::JoinName("Played", c.Played); }
class MatchAnalyticsFirstMatches : public MatchAnalytics, public ::testing::WithParamInterface<FirstMatchesCase> {};

TEST_P(MatchAnalyticsFirstMatches, TheFirstTwoMatchesSendTheirTutorialStepBeforeEachClockStep) {
  const FirstMatchesCase& c = GetParam();
  // A mode played for the first time opens with its introduction; these hunts have been played once.
  SetPlayer(true, c.Played, std::max(c.Played, 1));
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  MarkSink();
  RunFor(45);
  EXPECT_EQ(Sequence(), c.Sent) << c.Played << " played";
  for (const auto& step : Named("tutorial_game_step")) EXPECT_EQ(step["match_id"], App()->SessionID());
}

INSTANTIATE_TEST_SUITE_P(
    Played, MatchAnalyticsFirstMatches,
    ::testing::Values(
        FirstMatchesCase{0, {"tutorial_game_step 1/0", "stage_step 1", "tutorial_game_step 1/1", "stage_step 2"}},
        FirstMatchesCase{1, {"tutorial_game_step 2/0", "stage_step 1", "tutorial_game_step 2/1", "stage_step 2"}},
        FirstMatchesCase{2, {"stage_step 1", "stage_step 2"}}),
    testsupport::RowName());

TEST_F(MatchAnalytics, TheMatchIdIsEmptyBeforeTheFirstMatchAndTheLastMatchsAfterIt) {
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  ASSERT_NE(analytics, nullptr);
  analytics->OnBottomTabChanged(Enums::MenuState::Events);
  analytics->OnBottomTabChanged(Enums::MenuState::Home);
  ASSERT_EQ(Named("events_quit").size(), 1u);
  EXPECT_EQ(Named("events_quit")[0]["match_id"], "");

  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  RunFor(21);
  const std::string matchId = App()->SessionID();
  ASSERT_EQ(matchId.size(), 36u);
  Controller()->DisconnectPlayer();
  RunFor(1);
  analytics->OnBottomTabChanged(Enums::MenuState::Events);
  analytics->OnBottomTabChanged(Enums::MenuState::Shop);
  ASSERT_EQ(Named("events_quit").size(), 2u);
  EXPECT_EQ(Named("events_quit")[1]["match_id"], matchId);
  // In the same match the funnel carried the hunt play count and the clock the match id.
  for (const auto& step : Named("after_grom_wheel_step")) EXPECT_EQ(step["match_id"], "5");
  EXPECT_EQ(Named("stage_step").at(0)["match_id"], matchId);
}

TEST_F(MatchAnalytics, TheOpeningZoomOfTheIntroTutorialMatchSendsItsTutorialStart) {
  SetPlayer(false, 0, 0);
  StartMatch(Enums::GameMode::IntroTutorial);
  // The tutorial asks for the zoom once the scene is ready for it.
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 5));
  RunFor(5);
  auto starts = Named("tutorial_game_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["tutorial_game_id"], 0);
  EXPECT_EQ(starts[0]["match_id"], App()->SessionID());
}

}  // namespace
}  // namespace matchtest
