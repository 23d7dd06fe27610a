// The wheel panels' timed steps on the panel fixture, the service's answers given by the test: the
// Grom wheel's opening, spin, back effect and confetti, result, claim and close, and a failed call;
// the lucky wheel's turn, settle and result; the home wheel button's redraw every 60 s.
#include <cmath>
#include <string>
#include <vector>

#include "common/GameContext.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "progression/GromWheel.h"
#include "progression/GromWheelProgress.h"
#include "progression/LuckyWheelController.h"
#include "progression/WheelFlow.h"
#include "progression/WheelRequests.h"
#include "records/PlayerPrefsManager.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

using testsupport::PanelFixture;
using testsupport::TimelineRow;
using GromView = GromWheel::View;

// Opens the Grom wheel on a fixed clock with eight known slices, and lets each test play the
// service by calling SpinAnswered or SpinFailed itself.
class GromWheelTimeline : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2027, 2, 10, 22, 30, 0));
    _remote = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
    SingleWheelData data;
    data.WheelType = Enums::WheelType::Premium;
    // Slice 3 is the one slice that holds a 3, so the label "x3" identifies it. The list of
    // weights has the same length, one for each slice.
    data.WheelRewards = {1, 2, 1, 3, 1, 2, 5, 2};
    data.Probabilities = {0.3f, 0.1f, 0.2f, 0.1f, 0.1f, 0.1f, 0.05f, 0.05f};
    data.RotateSecond = 3;
    data.RotateCount = 5;
    _remote->WheelDatas.Data = {data};
    // Starts at 1 so that a stored spin can be told from an untouched count: it reads 2
    // afterwards.
    PlayerPrefsManager::SetTotalGromWheelSpinCount(1);
    _wheel = GromWheel::Create(nullptr);
    // The test answers the spin in place of the service.
    engine::World::DestroyImmediate(&WheelFlow::Instance()->GetGameObject());
    _subscriptions += WheelRequests::OnGromSpinRequested.Subscribe([this] { ++_spinRequests; });
    _subscriptions += WheelRequests::OnLoadTransitionRequested.Subscribe([this] { ++_transitions; });
  }
  void TearDown() override {
    _subscriptions.Clear();
    // The clock's start is global and outlives the fixture, so it is put back for the tests that
    // run later.
    engine::DateTime::ResetUtcStart();
    PanelTest::TearDown();
  }
  std::function<const GromView&()> State() {
    return [this]() -> const GromView& { return _wheel->State(); };
  }
  // What the wheel shows once it is dressed: slices laid out, the premium time left (1 h 30 m at
  // 22:30 UTC, as the clock stands when the wheel opens).
  GromView Opened() const {
    // The labels are the rewards with an "x" in front, in slice order. The poses come from Layout
    // itself, so this view checks that the wheel uses the right settings, not the geometry.
    GromView v;
    v.Shown = true;
    v.At = GromWheel::Stage::Opening;
    v.SliceLabels = {"x1", "x2", "x1", "x3", "x1", "x2", "x5", "x2"};
    v.SlicePoses = WheelMechanics::Layout(8, GromWheel::PremiumOverrides, GromWheel::PieceRotate, true);
    v.RemainingTime = "REMAINING_TIME_SPINS 1 h 30 m";
    return v;
  }

  RemoteConfigDataManager* _remote = nullptr;
  GromWheel* _wheel = nullptr;
  engine::Subscriptions _subscriptions;
  int _spinRequests = 0;
  int _transitions = 0;
};

// The views form a chain in which each copies the last and changes just the fields of its step, so
// an unexpected change elsewhere fails the row.
TEST_F(GromWheelTimeline, OpenSpinEffectsResultClaimAndClose) {
  GromView opened = Opened();
  GromView waiting = opened;
  waiting.At = GromWheel::Stage::Waiting;
  waiting.SpinShown = true;
  GromView asking = waiting;
  asking.At = GromWheel::Stage::Asking;
  // The spin button goes away with the press and not with the answer, which leaves nothing to
  // press while the service is being asked.
  asking.SpinShown = false;
  GromView spinning = asking;
  spinning.At = GromWheel::Stage::Spinning;
  spinning.Result = "x3";
  // Five whole turns (1800 degrees) and 135 more bring slice 3 to where slice 0 stood: 360 - 135 -
  // 1800 = -1575. The state holds this final rotation, and the result, from the moment of the
  // answer and not from the end of the turn.
  spinning.WheelRotation = 360 - 45 * 3 - 1800;
  GromView back = spinning;
  back.BackEffect = true;
  GromView confetti = back;
  confetti.Confetti = true;
  GromView result = confetti;
  result.At = GromWheel::Stage::Result;
  // The back effect ends with the turn, while the confetti stays on until the panel has closed.
  result.BackEffect = false;
  GromView claim = result;
  claim.ClaimShown = true;
  GromView closing = claim;
  closing.At = GromWheel::Stage::Closing;
  // The claim button goes at once, but the rest stays as it was for the 0.425 s of closing, after
  // which the view is back to its defaults.
  closing.ClaimShown = false;

  // The answer comes at 0.5 s: the turn of 3 s ends at 3.5 s, the back effect 1 s and the confetti
  // 0.5 s before it; the claim 1 s after the result; the close 0.425 s after the claim.
  testsupport::PlayTimeline<GromView>(
      State(), {
                   {"Opens", 0, [this] { _wheel->StartWheel(); }, opened},
                   {"SpinButtonAppears", 0.3, nullptr, waiting},
                   {"PressAsksTheService", 0.3, [this] { _wheel->SpinButtonPressed(); }, asking},
                   {"AnswerTurnsTheWheel", 0.5, [this] { _wheel->SpinAnswered(3, 3); }, spinning},
                   {"NoEffectYet", 2.45, nullptr, spinning},
                   {"BackEffectOneSecondBeforeTheEnd", 2.55, nullptr, back},
                   {"ConfettiHalfASecondBeforeTheEnd", 3.05, nullptr, confetti},
                   {"ResultAtTheTurnsEnd", 3.55, nullptr, result},
                   {"ClaimAfterTheResultSequence", 4.6, nullptr, claim},
                   {"ClaimCloses", 4.6, [this] { _wheel->ClaimButtonPressed(); }, closing},
                   {"Closed", 5.1, nullptr, GromView{}},
               });
  EXPECT_EQ(_spinRequests, 1);
  EXPECT_EQ(_transitions, 1) << "closed outside \"Transition\": it asks for that scene";
  // The answer's second argument is the multiplier: 3 is stored to match the "x3" on the slice.
  // One spin on top of the one set at the start makes 2.
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 3);
  EXPECT_EQ(PlayerPrefsManager::TotalGromWheelSpinCount(), 2);
}

TEST_F(GromWheelTimeline, AFailedCallOffersOnlyTheCloseAndStoresNothing) {
  GromView failed = Opened();
  // The stage goes back to Waiting but the spin button stays hidden, so the wheel cannot be spun
  // again and the close button is the way out.
  failed.At = GromWheel::Stage::Waiting;
  failed.Warning = "The spin could not be made: refused";
  failed.CloseShown = true;
  GromView closing = failed;
  closing.At = GromWheel::Stage::Closing;
  closing.CloseShown = false;
  testsupport::PlayTimeline<GromView>(State(),
                                      {
                                          {"Opens", 0, [this] { _wheel->StartWheel(); }, Opened()},
                                          {"PressAndRefusal", 0.3,
                                           [this] {
                                             _wheel->SpinButtonPressed();
                                             // Refused within the same step as the press, so the
                                             // Asking stage never appears in a row of this
                                             // timeline.
                                             _wheel->SpinFailed("refused");
                                           },
                                           failed},
                                          {"ALateAnswerIsIgnored", 0.5, [this] { _wheel->SpinAnswered(1, 2); }, failed},
                                          {"ClaimDoesNothing", 0.6, [this] { _wheel->ClaimButtonPressed(); }, failed},
                                          {"CloseCloses", 0.7, [this] { _wheel->Close(); }, closing},
                                          {"Closed", 1.2, nullptr, GromView{}},
                                      });
  // The late answer would have stored 2. It came after the refusal had ended the asking, so the
  // multiplier still reads 1.
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1);
  EXPECT_EQ(_transitions, 1);
}

// The lead times of the effects against turns shorter than them: they start at once.
TEST_F(GromWheelTimeline, ATurnShorterThanTheEffectsLeadShowsThemAtOnce) {
  // Changed after the wheel was created but before it is started, which is early enough for the
  // turn to use it. The effects are due 1 s and 0.5 s before the end of a 0.25 s turn, that is
  // before it begins, so the wait has to stop at 0.
  _remote->WheelDatas.Data[0].RotateSecond = 0.25f;
  _wheel->StartWheel();
  PanelFixture::RunTo(0.3);
  _wheel->SpinButtonPressed();
  _wheel->SpinAnswered(0, 1);
  // The turn runs from 0.3 to 0.55. Reading at 0.32 catches both effects while it still turns, and
  // reading at 0.6 finds the result.
  PanelFixture::RunTo(0.32);
  EXPECT_TRUE(_wheel->State().BackEffect);
  EXPECT_TRUE(_wheel->State().Confetti);
  PanelFixture::RunTo(0.6);
  EXPECT_EQ(_wheel->State().At, GromWheel::Stage::Result);
  EXPECT_FALSE(_wheel->State().BackEffect);
}

class LuckyWheelTimeline : public testsupport::PanelTest {};

struct LuckyCase {
  std::string Name;
  float Draw;  // the overshoot's draw in [0, 1]
};

// Takes its parameter through WithParamInterface because the panel fixture is already a gtest
// Test; TestWithParam would bring in a second Test base.
class LuckyWheelSpin : public LuckyWheelTimeline, public ::testing::WithParamInterface<LuckyCase> {};

// Whatever the shuffle and the overshoot, the wheel settles with the credited slice at the top, and
// overshoots by at most 0.45 of a slice before it.
TEST_P(LuckyWheelSpin, SettlesOnTheCreditedSliceAfterTheOvershoot) {
  // A fixed seed makes the shuffled order of the slices repeatable. The test still asks the wheel
  // for the winning index and does not assume one.
  engine::Random::InitState(7);
  auto* wheel = LuckyWheelController::Create(nullptr);
  wheel->ActivatePanel(2);
  const LuckyWheelController::Layout layout = wheel->CurrentLayout();
  // Has to stop the test on -1, which the cast in the next line would turn into a huge index.
  ASSERT_GE(layout.ResultIndex, 0);
  EXPECT_EQ(wheel->State().SliceLabels[static_cast<size_t>(layout.ResultIndex)], "$2");
  EXPECT_EQ(wheel->State().At, LuckyWheelController::Stage::Waiting);
  EXPECT_TRUE(wheel->State().SpinShown && wheel->State().ExitShown);

  // Seeds again so that each case overshoots in its own way, a Draw of 0.5 giving the seed 501.
  // The overshoot itself is not known here, so it is checked below against its bound and not for
  // an exact angle.
  engine::Random::InitState(static_cast<uint64_t>(GetParam().Draw * 1000) + 1);
  wheel->SpinWheel();
  // The rotation read right after the start is already the target of the first turn, overshoot
  // included: the state does not follow the animation.
  const float turned = wheel->State().WheelRotation;
  EXPECT_EQ(wheel->State().At, LuckyWheelController::Stage::Spinning);
  EXPECT_FALSE(wheel->State().SpinShown || wheel->State().ExitShown);
  // 1800 degrees are five whole turns, which leave the winning slice in the same place. The small
  // extra allows for float rounding.
  EXPECT_LE(std::abs(turned - (layout.RequiredAngle + 1800)), 0.45f * layout.SliceAngle + 1e-3f);
  // The settle is due at 4 + 0.5 = 4.5 s, so the reads at 4.45 and 4.55 stand on either side of
  // it. The stage stays Spinning until the settle has ended as well.
  PanelFixture::RunTo(4.45);
  EXPECT_EQ(wheel->State().WheelRotation, turned) << "the settle waits for the 4 s turn and 0.5 s pause";
  PanelFixture::RunTo(4.55);
  EXPECT_NEAR(wheel->State().WheelRotation, layout.RequiredAngle + 1800, 1e-3f);
  EXPECT_EQ(wheel->State().At, LuckyWheelController::Stage::Spinning);
  PanelFixture::RunTo(5.05);
  EXPECT_EQ(wheel->State().At, LuckyWheelController::Stage::Result);
  EXPECT_EQ(wheel->State().ResultAmount, "2");
  EXPECT_TRUE(wheel->State().ClaimShown);
  // The slice at the top: its centre turned by the settled rotation stands at 90 degrees.
  const float centre = layout.SliceAngle * static_cast<float>(layout.ResultIndex) + layout.SliceAngle / 2;
  // For slice 4 of eight: 202.5 - 112.5 + 1800 + 3600 = 5490, which leaves 90. The 3600 is ten
  // whole turns and keeps the sum positive, because fmod keeps the sign of its argument.
  EXPECT_NEAR(std::fmod(centre + wheel->State().WheelRotation + 3600, 360.0f), 90.0f, 1e-2f);
  wheel->ClaimButtonPressed();
  // Unlike the Grom wheel's claim, this one closes the panel at once, with no closing stage to
  // wait for.
  EXPECT_EQ(wheel->State(), LuckyWheelController::View{});
}

INSTANTIATE_TEST_SUITE_P(Table, LuckyWheelSpin,
                         ::testing::Values(LuckyCase{"LowDraw", 0.0f}, LuckyCase{"MiddleDraw", 0.5f},
                                           LuckyCase{"HighDraw", 0.99f}),
                         testsupport::RowName());

// No slice holds 3, so the layout has no index to turn to. The panel goes straight to the result
// with the amount, and a later SpinWheel leaves the rotation at 0.
TEST_F(LuckyWheelTimeline, NoSliceOfTheAmountShowsTheResultWithoutASpin) {
  auto* wheel = LuckyWheelController::Create(nullptr);
  wheel->ActivatePanel(3);
  EXPECT_EQ(wheel->State().At, LuckyWheelController::Stage::Result);
  EXPECT_EQ(wheel->State().ResultAmount, "3");
  EXPECT_FALSE(wheel->State().SpinShown);
  wheel->SpinWheel();
  EXPECT_EQ(wheel->State().WheelRotation, 0.0f);
}

class GromWheelProgressTimeline : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Half a minute past, so 1 h 29 m 30 s remain and the text drops the seconds. At 59.9 s a
    // fresh drawing would already read 1 h 28 m, so the old text in that row shows that the button
    // does not redraw all the time.
    engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2027, 2, 10, 22, 30, 30));
    // The reader is global and captures this fixture, so TearDown has to clear it or a later test
    // would call into a destroyed object. It looks up _mode on each call, which lets a test change
    // the mode midway.
    GameContext::CurrentGameModeReader = [this] { return _mode; };
    _remote = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
  }
  void TearDown() override {
    GameContext::CurrentGameModeReader = nullptr;
    engine::DateTime::ResetUtcStart();
    PanelTest::TearDown();
  }
  Enums::GameMode _mode = Enums::GameMode::Hunt;
  RemoteConfigDataManager* _remote = nullptr;
};

TEST_F(GromWheelProgressTimeline, RedrawsEverySixtySecondsAndHidesOutsideTheHunt) {
  auto* button = GromWheelProgress::Create(nullptr);
  using View = GromWheelProgress::View;
  const View at2229{false, true, "GROMWHEEL_PREMIUMPLAY_FOR1 h 29 m"};
  const View at2228{false, true, "GROMWHEEL_PREMIUMPLAY_FOR1 h 28 m"};
  testsupport::PlayTimeline<View>([button]() -> const View& { return button->State(); },
                                  {
                                      {"DrawnAtStart", 0.1, nullptr, at2229},
                                      {"KeptWithinTheMinute", 59.9, nullptr, at2229},
                                      {"RedrawnAfterSixtySeconds", 60.1, nullptr, at2228},
                                      {"AnotherModeHidesBoth", 61,
                                       [this, button] {
                                         _mode = Enums::GameMode::Coop;
                                         // Called by hand so that the new mode takes effect now
                                         // and not at some later redraw.
                                         button->CurrentModeControl();
                                       },
                                       View{}},
                                      {"NoRedrawOnceHidden", 200, nullptr, View{}},
                                      {"SwitchedOffHidesBoth", 201,
                                       [this, button] {
                                         // Goes back to Hunt first, so that the switched-off wheel
                                         // is the one reason left for hiding.
                                         _mode = Enums::GameMode::Hunt;
                                         _remote->GameConfigData.GromWheelDisabled = true;
                                         button->CurrentModeControl();
                                       },
                                       View{}},
                                  });
}

}  // namespace
