// The boss and cash status panels, the next-wave panel and the hero stat rows on the virtual clock:
// what each shows at which game time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/GameContext.h"
#include "common/MatchEvents.h"
#include "match/MatchHudEvents.h"
#include "match_ui/UIBossStatusPanel.h"
#include "match_ui/UICashRewardStatusPanel.h"
#include "match_ui/UIMapObjectStatusPanel.h"
#include "match_ui/UINextWaveInfoPanel.h"
#include "match_ui/UIPlayerProgress.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Time.h"
#include "records/PlayerPrefsManager.h"
#include "tests/support/TestNames.h"

namespace {

// Every HUD test starts from a reset engine and gets its own data directory with a fresh Guid in
// the name, so test runs going on side by side do not share files. _root is the parent under which
// the tests create their panels.
class HudPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    _dir = std::filesystem::temp_directory_path() / ("hud-test-" + engine::NewGuid());
    std::filesystem::create_directories(_dir);
    engine::Application::SetDataPath(_dir);
    _root = engine::GameObject::Create("HUD");
  }
  void TearDown() override {
    engine::Engine::Reset();
    // The error_code overload reports a failed delete through ec instead of throwing, so leftover
    // files cannot fail a test that has passed.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // Runs the clock to `seconds` after `start` (game time).
  static void RunTo(double start, double seconds) {
    // The target is absolute, so the frame rounding of one step does not add up over a row of
    // samples: after RunTo(start, 1.5), a call with 2.5 steps only what is left, about 1 s. A time
    // already reached steps nothing, so callers must ask for rising times.
    const double left = start + seconds - engine::Time::GameTime();
    if (left > 0) engine::Engine::StepSeconds(left);
  }
  engine::GameObject* _root = nullptr;
  std::filesystem::path _dir;
};

// --- countdowns -------------------------------------------------------------------------------

struct Sample {
  double At;  // seconds after the call
  bool Shown;
  std::string Text;  // "" when hidden (the text is not checked then)
};

// One countdown run: Cash picks the panel, Countdown is the argument of the call, and Samples must
// be in rising order of At because the clock cannot go back.
struct CountdownRow {
  std::string Name;
  bool Cash;
  int Countdown;
  std::vector<Sample> Samples;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CountdownTimeline : public HudPanelsTest, public ::testing::WithParamInterface<CountdownRow> {};

TEST_P(CountdownTimeline, ShowsEachNumberForItsSecondAndHidesAfterTheLast) {
  const CountdownRow& row = GetParam();
  UIMapObjectStatusPanel* panel = nullptr;
  if (row.Cash)
    panel = UICashRewardStatusPanel::Create(_root->GetTransform());
  else
    panel = UIBossStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);  // the first frame hides the notices and the countdown
  // Taken after the two set-up frames, so that the sample times count from the display call
  // itself.
  const double start = engine::Time::GameTime();
  // The call goes through Instance() while the checks read the pointer from Create, so a row that
  // expects a visible countdown also fails if the two are not the same panel.
  if (row.Cash)
    UICashRewardStatusPanel::Instance()->DisplayIncomingCashInfo(row.Countdown);
  else
    UIBossStatusPanel::Instance()->DisplayIncomingBossInfo(row.Countdown);
  // The sample at 0.0 steps no frame, so the first number has to be on screen as soon as the call
  // returns.
  for (const Sample& s : row.Samples) {
    RunTo(start, s.At);
    SCOPED_TRACE("at " + std::to_string(s.At) + " s");
    EXPECT_EQ(panel->IsCountdownShown(), s.Shown);
    if (s.Shown) EXPECT_EQ(panel->CountdownText(), s.Text);
  }
  // Holds after the last sample of a row; for a countdown of -1 it means that no run was started
  // at all.
  EXPECT_FALSE(panel->IsCountdownRunning());
}

// Without a localisation manager the boss term shows as its key.
const std::string kBoss = "BOSS_STATUS_INCOMING";

// A countdown of n stays up for n + 1 seconds on both panels, but the numbers differ. Boss 5 still
// reads 5 at 1.5 s, then 4 at 2.5 s and 1 at 5.5 s, and is gone by 6.1 s. Cash 4 starts one
// higher: 5 at once, 4 at 1.5 s, 1 at 4.5 s, gone by 5.05 s. Zero still shows for one second, as 0
// or as 1, and a negative value shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CountdownTimeline,
    ::testing::Values(
        CountdownRow{"boss_5",
                     false,
                     5,
                     {{0.0, true, kBoss + "5"},
                      {1.5, true, kBoss + "5"},
                      {2.5, true, kBoss + "4"},
                      {3.5, true, kBoss + "3"},
                      {4.5, true, kBoss + "2"},
                      {5.5, true, kBoss + "1"},
                      {6.1, false, ""}}},
        CountdownRow{"boss_0", false, 0, {{0.0, true, kBoss + "0"}, {0.9, true, kBoss + "0"}, {1.1, false, ""}}},
        CountdownRow{"boss_minus_1", false, -1, {{0.0, false, ""}}},
        CountdownRow{"cash_0", true, 0, {{0.0, true, "Cash in: 1"}, {0.9, true, "Cash in: 1"}, {1.1, false, ""}}},
        CountdownRow{
            "cash_4",
            true,
            4,
            {{0.0, true, "Cash in: 5"}, {1.5, true, "Cash in: 4"}, {4.5, true, "Cash in: 1"}, {5.05, false, ""}}},
        CountdownRow{"cash_minus_1", true, -1, {{0.0, false, ""}}}),
    testsupport::RowName());

TEST_F(HudPanelsTest, ACountdownCallDuringARunChangesNothingAndANewOneStartsAfterTheEnd) {
  UIBossStatusPanel* boss = UIBossStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  const double start = engine::Time::GameTime();
  // A countdown of 2 reads 2 for two seconds and 1 for the third, so it is over by 3.1 s. Had the
  // call with 9 replaced or extended it, the text at 1.5 s or the hidden state at 3.1 s would
  // differ.
  boss->DisplayIncomingBossInfo(2);
  RunTo(start, 1.5);
  boss->DisplayIncomingBossInfo(9);
  EXPECT_EQ(boss->CountdownText(), kBoss + "2") << "the second call is ignored";
  RunTo(start, 3.1);
  EXPECT_FALSE(boss->IsCountdownShown()) << "the first countdown ends on its own time";
  boss->DisplayIncomingBossInfo(9);
  EXPECT_TRUE(boss->IsCountdownShown());
  EXPECT_EQ(boss->CountdownText(), kBoss + "9");
}

TEST_F(HudPanelsTest, AnInactivePanelShowsNoCountdownAndNoNotice) {
  UIBossStatusPanel* boss = UIBossStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  // Switched off after the set-up frames, so the three calls below meet a panel that has already
  // run its first frame and is inactive only because of this line.
  boss->GetGameObject().SetActive(false);
  boss->DisplayIncomingBossInfo(5);
  boss->DisplayWinnerInfo(nullptr, 1);
  boss->DisplayReward(nullptr, 1);
  EXPECT_FALSE(boss->IsCountdownShown());
  EXPECT_FALSE(boss->IsWinnerInfoShown());
  EXPECT_FALSE(boss->IsRewardShown());
}

TEST_F(HudPanelsTest, InTheIntroTutorialTheSpawnsAreIgnoredButCountdownsStillShow) {
  // The reader is a global hook that outlives the panels, so the test sets it back to null at its
  // end to keep the tutorial mode out of later tests.
  GameContext::CurrentGameModeReader = [] { return Enums::GameMode::IntroTutorial; };
  UIBossStatusPanel* boss = UIBossStatusPanel::Create(_root->GetTransform());
  UICashRewardStatusPanel* cash = UICashRewardStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  engine::GameObject* target = engine::GameObject::Create("Boss");
  MatchHudEvents::OnMiniBossSpawned.Raise(&target->GetTransform());
  MatchHudEvents::OnCashRewardSpawned.Raise(&target->GetTransform());
  EXPECT_FALSE(boss->IsIndicatorShown());
  EXPECT_FALSE(cash->IsIndicatorShown());
  EXPECT_FALSE(boss->IsActiveOnMap());
  // The game mode holds back the spawn events, not the countdown call, so the same panel that
  // ignored the spawn still counts.
  boss->DisplayIncomingBossInfo(3);
  EXPECT_TRUE(boss->IsCountdownShown());
  GameContext::CurrentGameModeReader = nullptr;
}

// --- notices ----------------------------------------------------------------------------------

TEST_F(HudPanelsTest, TheRewardShowsTheAmountTheMultiplierAndAfterHalfASecondTheTotal) {
  // The multiplier feeds the total: 0.25 * 3 gives the "$ 0.75" expected below, while the amount
  // itself keeps four decimals.
  PlayerPrefsManager::SetUSDMultiply(3);
  UIBossStatusPanel* boss = UIBossStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  const auto& parts = boss->GetParts();
  const double start = engine::Time::GameTime();
  boss->DisplayReward(nullptr, 0.25f);
  struct Expect {
    double At;
    bool Shown;
    bool VfxOn;
    const char* WinnerText;  // the winner info text after the mid-sequence update
  };
  // The samples bracket each step of the sequence: the total appears between 0.45 and 0.55 s, the
  // effect comes on by 1.05 s, and the notice closes between 2.9 and 3.05 s. In the last row the
  // effect's own active flag is still set although the notice is hidden.
  const Expect timeline[] = {{0.0, true, false, ""},       {0.45, true, false, ""},     {0.55, true, false, "$ 0.75"},
                             {1.05, true, true, "$ 0.75"}, {2.9, true, true, "$ 0.75"}, {3.05, false, true, "$ 0.75"}};
  for (const Expect& e : timeline) {
    RunTo(start, e.At);
    SCOPED_TRACE("at " + std::to_string(e.At) + " s");
    EXPECT_EQ(boss->IsRewardShown(), e.Shown);
    EXPECT_EQ(boss->RewardText(), "$0.2500");
    EXPECT_EQ(boss->MultiplyText(), "x3");
    EXPECT_EQ(boss->WinnerRewardInfoText(), e.WinnerText);
    EXPECT_EQ(parts.UsdAnimVfx->ActiveSelf(), e.VfxOn);
  }
  // With a null hero the reward is labelled by this key, not by a hero's name.
  EXPECT_EQ(boss->State().RewardName, "BOSS_STATUS_YOU");
  EXPECT_FALSE(boss->IsWinnerInfoShown()) << "the reward never opens the winner notice";
}

TEST_F(HudPanelsTest, TwoWinnerNoticesLessThanThreeSecondsApartCloseThreeSecondsAfterTheFirst) {
  UICashRewardStatusPanel* cash = UICashRewardStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  const double start = engine::Time::GameTime();
  cash->DisplayWinnerInfo(nullptr, 1.5f);
  EXPECT_TRUE(cash->IsWinnerInfoShown());
  EXPECT_EQ(cash->WinnerRewardInfoText(), "$ 1.5");
  EXPECT_EQ(cash->WinnerName(), "") << "no hero object: no name";
  RunTo(start, 1.0);
  // The second notice replaces the text but does not move the closing time. Counted from this
  // call, three seconds would end at 4.0 s, yet the panel must be hidden at 3.05 s.
  cash->DisplayWinnerInfo(nullptr, 2.0f);
  EXPECT_EQ(cash->WinnerRewardInfoText(), "$ 2");
  RunTo(start, 3.05);
  EXPECT_FALSE(cash->IsWinnerInfoShown());
}

TEST_F(HudPanelsTest, PausingTheMatchDoesNotHoldTheHudsRoutines) {
  UIBossStatusPanel* boss = UIBossStatusPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  const double start = engine::Time::GameTime();
  boss->DisplayIncomingBossInfo(1);
  // A countdown of 1 reads 1 for two seconds, so the check at 1.5 s would pass even with a stopped
  // routine; the hidden state at 2.1 s is what proves that the pause does not hold it.
  MatchEvents::OnGamePaused.Raise(true);
  RunTo(start, 1.5);
  EXPECT_EQ(boss->CountdownText(), kBoss + "1");
  RunTo(start, 2.1);
  EXPECT_FALSE(boss->IsCountdownShown());
  MatchEvents::OnGamePaused.Raise(false);
}

// --- arrow and bars ---------------------------------------------------------------------------

struct ArrowRow {
  std::string Name;
  engine::Vector3 Hero, Target;
  float Degrees;
};

class ArrowAngle : public ::testing::TestWithParam<ArrowRow> {};

TEST_P(ArrowAngle, TurnsByTheDirectionOnTheGroundPlanePlus135) {
  const ArrowRow& row = GetParam();
  // The raw degrees are compared without wrapping, so 315 and -45 are not equal here although they
  // point the same way.
  EXPECT_NEAR(UIMapObjectStatusPanel::ArrowAngle(row.Hero, row.Target), row.Degrees, 1e-3);
}

// The angle is that of (dx, dz) measured from +x towards +z, plus 135: north is 90 + 135 = 225,
// west 180 + 135 = 315, south -90 + 135 = 45. Two rows also differ in y, which must not count, and
// a target right at the hero's place gives a direction of 0, so 135.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowAngle,
    ::testing::Values(ArrowRow{"same_place", {2, 0, 3}, {2, 5, 3}, 135}, ArrowRow{"east", {0, 0, 0}, {4, 0, 0}, 135},
                      ArrowRow{"north", {0, 0, 0}, {0, 0, 4}, 225}, ArrowRow{"west", {1, 0, 1}, {-3, 9, 1}, 315},
                      ArrowRow{"south", {0, 0, 0}, {0, 0, -2}, 45}, ArrowRow{"north_east", {0, 0, 0}, {1, 0, 1}, 180}),
    testsupport::RowName());

struct BarRow {
  std::string Name;
  int Current, Max;
  float Width;  // of a 200 wide bar
};

class LifeAndLevelBars : public ::testing::TestWithParam<BarRow> {};

// Both bars follow one rule, so a single table checks them; a change to the clamping in one of
// them has to be made in the other too.
TEST_P(LifeAndLevelBars, StayWithinTheBarAndAreEmptyWithoutAMaximum) {
  const BarRow& row = GetParam();
  const float life = UIBossStatusPanel::LifeBarWidth(200, row.Current, row.Max);
  const float level = UIPlayerProgress::FillWidth(200, row.Current, row.Max);
  // A maximum of 0 would divide by zero, so the finite check names an infinite or NaN width as
  // such before the values are compared.
  for (float w : {life, level}) {
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_FLOAT_EQ(w, row.Width);
  }
}

// Width is 200 * Current / Max held within 0 to 200: 50 of 100 gives 100, 300 of 100 is cut from
// 600 to 200, and -5 is raised to 0. A maximum of zero or less gives an empty bar whatever the
// current value is.
INSTANTIATE_TEST_SUITE_P(Table, LifeAndLevelBars,
                         ::testing::Values(BarRow{"half", 50, 100, 100}, BarRow{"full", 7, 7, 200},
                                           BarRow{"above_the_maximum", 300, 100, 200}, BarRow{"below_zero", -5, 100, 0},
                                           BarRow{"maximum_0", 10, 0, 0}, BarRow{"both_0", 0, 0, 0},
                                           BarRow{"negative_maximum", 5, -1, 0}),
                         testsupport::RowName());

// --- level bar pulses -------------------------------------------------------------------------

TEST_F(HudPanelsTest, ThreeLevelUpsInOneFramePlayThreePulsesOneAfterTheOther) {
  UIPlayerProgress* bar = UIPlayerProgress::Create(_root->GetTransform());
  engine::Engine::StepFrames(1);
  bar->LevelUp();
  bar->LevelUp();
  bar->LevelUp();
  EXPECT_EQ(bar->PendingLevelUps(), 3);
  int pulses = 0;
  // Two thresholds keep one pulse from being counted on several frames: it counts when the scale
  // passes 1.45, and the next can count only after the scale has dropped below 1.05. Pulses that
  // overlapped would therefore come out as fewer than three.
  bool big = false;
  std::vector<int> pendingAtPeaks;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    engine::Engine::StepFrames(1);
    const float scale = bar->ProgressBar->GetLocalScale().x;
    if (!big && scale > 1.45f) {
      big = true;
      ++pulses;
      pendingAtPeaks.push_back(bar->PendingLevelUps());
    }
    if (big && scale < 1.05f) big = false;
  }
  EXPECT_EQ(pulses, 3);
  // The pulse being played still counts as pending at its peak, so the count goes down only after
  // that point: 3, then 2, then 1.
  EXPECT_EQ(pendingAtPeaks, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(bar->PendingLevelUps(), 0);
  EXPECT_FLOAT_EQ(bar->ProgressFillImage->GetSizeDelta().x, 0) << "each pulse ends on an empty bar";
}

// --- next wave --------------------------------------------------------------------------------

TEST_F(HudPanelsTest, TheNextWaveCountdownThenTheOneBasedWaveForTwoSeconds) {
  UINextWaveInfoPanel* wave = UINextWaveInfoPanel::Create(_root->GetTransform());
  engine::Engine::StepFrames(2);
  EXPECT_FALSE(wave->IsCountdownShown());
  // Set before the panel is told to close, because the announcement takes the wave from this
  // reader; the zero-based 2 is shown as 3.
  MatchHudEvents::CurrentWaveReader = [] { return 2; };
  MatchHudEvents::OnDisplayNextWavePanel.Raise(true);
  // 75 seconds is 1 * 60 + 15, shown as two-digit minutes and seconds.
  MatchHudEvents::OnNextWaveRemainingText.Raise(75);
  EXPECT_TRUE(wave->IsCountdownShown());
  EXPECT_EQ(wave->RemainingText(), "01:15");
  const double start = engine::Time::GameTime();
  // One event switches both parts: false hides the countdown and opens the announcement within the
  // call, with no frame in between. The two seconds run from here, so it is still up at 1.9 s and
  // gone by 2.05 s.
  MatchHudEvents::OnDisplayNextWavePanel.Raise(false);
  EXPECT_FALSE(wave->IsCountdownShown());
  EXPECT_TRUE(wave->IsAnnouncementShown());
  EXPECT_EQ(wave->AnnouncementText(), "Wave\n3");
  RunTo(start, 1.9);
  EXPECT_TRUE(wave->IsAnnouncementShown());
  RunTo(start, 2.05);
  EXPECT_FALSE(wave->IsAnnouncementShown());
  MatchHudEvents::CurrentWaveReader = nullptr;
}

}  // namespace
