/*
 * Tests the match clock on two levels. A table checks the length chosen from the mode, the intro
 * and the number of finished matches, with no match running. The other tests start real matches in
 * simulated time and follow the countdown through the game's events, the recorded event list and
 * the HUD. They cover a full run to the end by time, a pause, a mode that does not count down and
 * a player who has not done the intro.
 */
#include "MatchFixture.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UITimeWarning.h"
#include "match_ui/UIWarningPanel.h"

namespace matchtest {
namespace {

struct LengthCase {
  Enums::GameMode Mode;
  bool IntroCompleted;
  int Finished;
  int Seconds;
};

std::string CaseName(const LengthCase& c) {
  return testsupport::JoinName(c.Mode, c.IntroCompleted ? "" : "IntroNotDone", c.Finished, "finished");
}

class MatchLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MatchLengthTest, TheLengthFollowsTheModeAndTheMatchesFinished) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(TimeManager::MatchLength(c.Mode, c.IntroCompleted, c.Finished), c.Seconds);
}

// An unfinished intro outranks the mode: SurvivorIO gives 10000 without it and 100000 with it.
// After the intro, Hunt grows from 90 to 150 to 180 seconds with 0, 1 and 2 finished matches and
// then stays, so 30 still gives 180. BounterHunter is 210 whatever the count.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchLengthTest,
    ::testing::Values(
        LengthCase{Enums::GameMode::Hunt, false, 5, 10000}, LengthCase{Enums::GameMode::SurvivorIO, false, 0, 10000},
        LengthCase{Enums::GameMode::Try, true, 0, 100000}, LengthCase{Enums::GameMode::AdvancedTry, true, 3, 100000},
        LengthCase{Enums::GameMode::SurvivorIO, true, 9, 100000},
        LengthCase{Enums::GameMode::IntroTutorial, true, 0, 100000},
        LengthCase{Enums::GameMode::BounterHunter, true, 0, 210},
        LengthCase{Enums::GameMode::BounterHunter, true, 7, 210}, LengthCase{Enums::GameMode::Hunt, true, 0, 90},
        LengthCase{Enums::GameMode::Hunt, true, 1, 150}, LengthCase{Enums::GameMode::Hunt, true, 2, 180},
        LengthCase{Enums::GameMode::Hunt, true, 30, 180}, LengthCase{Enums::GameMode::HardcoreHunt, true, 1, 150},
        LengthCase{Enums::GameMode::Coop, true, 0, 90}, LengthCase{Enums::GameMode::Coop, true, 4, 180},
        LengthCase{Enums::GameMode::None, true, 1, 150}),
    testsupport::RowName());

struct RunCase {
  Enums::GameMode Mode;
  int Finished;
  int Seconds;
};

std::string CaseName(const RunCase& c) { return testsupport::JoinName(c.Mode, c.Finished, "finished"); }

class ClockRunTest : public MatchFixture, public ::testing::WithParamInterface<RunCase> {};

// The whole countdown of a timed match: one step per 60 ticks from the match start, the warning in
// the step that reaches 30 only, the last HUD text 1 and the end by time with 0 raised just before.
TEST_P(ClockRunTest, TheClockCountsDownWarnsAtThirtyAndEndsTheMatchOnTime) {
  const RunCase& c = GetParam();
  SetPlayer(true, c.Finished, c.Finished + 1);
  HoldBackSpawnAreas();  // the warning shows only while the local hero lives
  int startTick = -1, endTick = -1;
  // Keyed by the remaining second. Reading it with at() throws for a second that was never
  // announced, so a missing step fails the test instead of passing as "not shown".
  std::map<int, bool> warningShownAt;
  // The subscriptions are made before StartMatch, so the start tick and the first steps cannot be
  // missed.
  engine::Subscription started =
      GameManager::OnGameStarted.Subscribe([&] { startTick = App()->NetworkRunner()->Tick(); });
  engine::Subscription ended = GameManager::OnGameEnded.Subscribe([&] { endTick = App()->NetworkRunner()->Tick(); });
  engine::Subscription steps = TimeManager::OnRemainingTimeUpdate.Subscribe([&](int s) {
    UITimeWarning* warning = UIWarningPanel::Instance()->TimeWarningPanel();
    warningShownAt[s] = warning->IsShown();
  });
  StartMatch(c.Mode);
  // The 30 extra seconds leave room for the time before the match starts.
  ASSERT_TRUE(RunUntil([&] { return Ended(); }, c.Seconds + 30.0));
  EXPECT_EQ(TimeManager::Instance()->TotalGameTime(), c.Seconds);
  // Counted in ticks, 60 to a second: a 90 second match must last exactly 5400.
  EXPECT_EQ(endTick - startTick, c.Seconds * 60);
  // The first step already announces one second less than the length, so 90 seconds give the
  // values 89 down to 0, which is 90 events.
  EXPECT_EQ(CountEvents("RemainingTime "), c.Seconds);
  const int zero = IndexOf("RemainingTime 0");
  ASSERT_GE(zero, 0);
  // Next to each other in the event list, so no other recorded event comes between the last step
  // and the end.
  EXPECT_EQ(IndexOf("OnGameEnded"), zero + 1);
  EXPECT_FALSE(warningShownAt.at(31));
  EXPECT_FALSE(warningShownAt.at(30)) << "the warning follows the step that reaches 30";
  EXPECT_TRUE(warningShownAt.at(29));
  EXPECT_FALSE(warningShownAt.at(25)) << "shown once, for about 2.3 s";
  // The panel is hidden by now but keeps the text it last showed.
  EXPECT_EQ(UIWarningPanel::Instance()->TimeWarningPanel()->RemainingTimeText()->GetText(), "30 Seconds Left !");
  EXPECT_EQ(UITimeController::Instance()->RemainingTimeText()->GetText(), "00:01");
  EXPECT_EQ(TimeManager::Instance()->RemainingGameTime(), 0);
  EXPECT_EQ(TimeManager::Instance()->ElapsedTime(), c.Seconds);
}

INSTANTIATE_TEST_SUITE_P(Timed, ClockRunTest,
                         ::testing::Values(RunCase{Enums::GameMode::Hunt, 0, 90},
                                           RunCase{Enums::GameMode::Hunt, 1, 150},
                                           RunCase{Enums::GameMode::Hunt, 2, 180},
                                           RunCase{Enums::GameMode::BounterHunter, 4, 210}),
                         testsupport::RowName());

TEST_F(MatchFixture, PausingStopsTheClockAndResumingContinuesFromTheSameSecond) {
  SetPlayer(true, 3, 3);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  // Three finished matches give 180 seconds, and 10 whole steps leave 170. The extra 0.2 s keeps
  // the reading clear of a step's edge.
  RunFor(10.2);
  TimeManager* clock = TimeManager::Instance();
  const int before = clock->RemainingGameTime();
  EXPECT_EQ(before, 170);
  GameManager::OnGamePaused.Raise(true);
  RunFor(20);
  EXPECT_EQ(clock->RemainingGameTime(), before);
  EXPECT_TRUE(Controller()->IsGamePaused);
  GameManager::OnGamePaused.Raise(false);
  // Resuming does not itself take a second off; that happens in the next tick.
  EXPECT_EQ(clock->RemainingGameTime(), before);
  // The step timer ran out during the pause, so the first tick after it steps at once.
  engine::Engine::Step();
  EXPECT_EQ(clock->RemainingGameTime(), before - 1);
  // The timer starts again from the step just made, so 5 more steps fit in, and 1 + 5 = 6. The
  // extra 0.01 s carries the run past the fifth.
  RunFor(5.01);
  EXPECT_EQ(clock->RemainingGameTime(), before - 6);
}

// The remaining time stays at the full length of 100000 and not one step is announced in 30
// seconds.
TEST_F(MatchFixture, AModeWithoutTheTimerFlagNeverCountsDown) {
  SetPlayer(true, 3, 3);
  StartMatch(Enums::GameMode::Try);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  RunFor(30);
  EXPECT_EQ(TimeManager::Instance()->RemainingGameTime(), 100000);
  EXPECT_EQ(CountEvents("RemainingTime "), 0);
  EXPECT_FALSE(Ended());
}

TEST_F(MatchFixture, BeforeTheIntroTutorialEveryMatchGetsTenThousandSeconds) {
  SetPlayer(false, 4, 4);
  StartMatch(Enums::GameMode::Hunt);
  // Waits for the clock itself to be spawned and not for the match to start, since the length is
  // already set by then.
  ASSERT_TRUE(RunUntil([&] { return TimeManager::Instance() && TimeManager::Instance()->IsSpawned(); }, 10));
  EXPECT_EQ(TimeManager::Instance()->TotalGameTime(), 10000);
  ASSERT_NE(Controller()->CurrentGameModeData(), nullptr);
  // Hunt was asked for, yet the match runs on the intro tutorial's mode data while the player has
  // not finished the intro.
  EXPECT_EQ(Controller()->CurrentGameModeData()->GameMode, Enums::GameMode::IntroTutorial);
}

}  // namespace
}  // namespace matchtest
