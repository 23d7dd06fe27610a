// The Grom wheel: when it opens, the slice picked by weights or by the scripted first results, the
// multiplier stored at once, the spin's angle, and the close that starts the match from "Transition".
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "progression/GromWheel.h"
#include "progression/WheelRequests.h"
#include "records/PlayerPrefsManager.h"

namespace matchtest {
namespace {

// Checks the wheel at two levels: the static helpers for the slice pick, the angle and the time
// text are called alone with fixed numbers, while the fixture tests drive the one shared wheel
// instance through opening, spin, result and close. A spin's result comes from the embedded
// service after the press, so game time has to run before it is read. The player prefs and the
// client's cloud record are shared state that the tests read back to see what a spin stored.
// PickCase rows pair a weight list and a draw with the slice expected for them.
struct PickCase {
  std::string Name;
  std::vector<float> Weights;
  float Draw;
  int Expected;
};

class WheelPick : public ::testing::TestWithParam<PickCase> {};

// The slices are stacked downwards from 1 and each owns its lower edge. With 0.5, 0.3 and 0.2,
// slice 0 takes draws from 0.5 up, slice 1 from 0.2 up to 0.5, and slice 2 what is below 0.2.
TEST_P(WheelPick, TheFirstSliceOwnsTheTopOfTheRange) {
  const PickCase& c = GetParam();
  EXPECT_EQ(GromWheel::CalculateGainPieceIndex(c.Weights, c.Draw), c.Expected);
}

// The short lists add up to 0.6 only: slice 0 has 0.7 and up, slice 1 has 0.4 up to 0.7, and a
// lower draw matches no weight and falls back to slice 0. Draws exactly on an edge are listed
// because a changed comparison would move them to the next slice.
INSTANTIATE_TEST_SUITE_P(Table, WheelPick,
                         ::testing::Values(PickCase{"HalfTopIsSliceZero", {0.5f, 0.3f, 0.2f}, 0.5f, 0},
                                           PickCase{"OneIsSliceZero", {0.5f, 0.3f, 0.2f}, 1.0f, 0},
                                           PickCase{"JustBelowHalfIsSliceOne", {0.5f, 0.3f, 0.2f}, 0.49f, 1},
                                           PickCase{"PointTwoIsSliceOne", {0.5f, 0.3f, 0.2f}, 0.2f, 1},
                                           PickCase{"BelowPointTwoIsSliceTwo", {0.5f, 0.3f, 0.2f}, 0.19f, 2},
                                           PickCase{"ShortWeightsLeaveTheBottomToSliceZero", {0.3f, 0.3f}, 0.39f, 0},
                                           PickCase{"ShortWeightsMiddleIsSliceOne", {0.3f, 0.3f}, 0.4f, 1},
                                           PickCase{"ShortWeightsPointThreeIsSliceZero", {0.3f, 0.3f}, 0.3f, 0},
                                           PickCase{"NoWeightsIsSliceZero", {}, 0.3f, 0}),
                         testsupport::RowName());

TEST(GromWheelAngle, TheSpinTurnsByWholeDegreesPerSlice) {
  // The angle is 360 less the slice's turn less the full turns: 360 - 3 * 45 - 5 * 360 = -1575.
  EXPECT_EQ(GromWheel::SpinAngle(8, 3, 5), -1575.0f);
  EXPECT_EQ(GromWheel::SpinAngle(7, 1, 0), 309.0f) << "7 slices turn 51 whole degrees each";
  EXPECT_EQ(GromWheel::SpinAngle(7, 6, 1), 360.0f - 306 - 360);
  // No slices must give 0 and not a division by zero.
  EXPECT_EQ(GromWheel::SpinAngle(0, 1, 5), 0.0f);
}

class GromWheelTest : public MatchFixture {
 protected:
  GromWheel* Wheel() { return GromWheel::Instance(); }
  // Replaces the client's whole wheel list with one Premium wheel. This changes the client's copy
  // only; the embedded service keeps its own settings.
  void SetWheel(std::vector<int> rewards, std::vector<float> weights, std::vector<int> scripted) {
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    SingleWheelData data;
    data.WheelType = Enums::WheelType::Premium;
    data.WheelRewards = std::move(rewards);
    data.Probabilities = std::move(weights);
    data.ManuelGainRewardIndexes = std::move(scripted);
    data.RotateSecond = 1;
    data.RotateCount = 2;
    remote->WheelDatas.Data = {data};
  }
  int SpinOnce() {
    Wheel()->StartWheel();
    Wheel()->SpinButtonPressed();
    RunFor(1.1);
    EXPECT_TRUE(Wheel()->HasResult());
    const int index = Wheel()->SelectedIndex();
    Wheel()->ClaimButtonPressed();
    RunFor(0.5);
    return index;
  }
  // Returns a reference into the client's record, so each call reads the value as it is at that
  // moment, such as after an answer was read back.
  int& Handed() {
    return CloudSaveController::Instance()->PlayerBasicDataController->BasicData.Data.PremiumWheelSpinValue;
  }
};

TEST_F(GromWheelTest, AWaitingMultiplierOrTheRemoteSwitchKeepsTheWheelClosed) {
  PlayerPrefsManager::SetUSDMultiply(1);
  EXPECT_TRUE(Wheel()->CanDisplayWheel());
  PlayerPrefsManager::SetUSDMultiply(3);
  EXPECT_FALSE(Wheel()->CanDisplayWheel());
  // Back to 1 first, so that the refusal below can come from the remote switch alone.
  PlayerPrefsManager::SetUSDMultiply(1);
  RemoteConfigDataManager::Instance()->GameConfigData.GromWheelDisabled = true;
  EXPECT_FALSE(Wheel()->CanDisplayWheel());
}

// The embedded service spins from its own Premium settings (scripted [1, 3] of
// [1, 2, 1, 3, 1, 2, 5, 2]), whatever the client's copy says.
TEST_F(GromWheelTest, TheServicePicksAndTheMultiplierIsItsDisplayCopy) {
  // These weights would always pick slice 0 and show 9, so a result of slice 1 and value 2 can
  // only be the service's.
  SetWheel({9, 9, 9, 9, 9, 9, 9, 9}, {1, 0, 0, 0, 0, 0, 0, 0}, {});
  // A leftover multiplier, so that the reset at opening can be seen.
  PlayerPrefsManager::SetUSDMultiply(2);
  Wheel()->StartWheel();
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1) << "opening puts it back";
  EXPECT_EQ(Wheel()->State().SliceLabels.front(), "x9");
  Wheel()->SpinButtonPressed();
  Wheel()->SpinButtonPressed();
  EXPECT_EQ(PlayerPrefsManager::TotalGromWheelSpinCount(), 1) << "a press while spinning does nothing";
  RunFor(6);
  ASSERT_TRUE(Wheel()->HasResult());
  EXPECT_EQ(Wheel()->SelectedIndex(), 1);
  EXPECT_EQ(Wheel()->ResultValue(), 2);
  EXPECT_EQ(Wheel()->State().Result, "x2");
  // For 8 slices, slice 1 and 2 turns this is 360 - 45 - 720 = -405.
  EXPECT_EQ(Wheel()->State().WheelRotation, GromWheel::SpinAngle(8, 1, 2));
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 2);
  EXPECT_EQ(Handed(), 1) << "the service's counter, read back";
}

TEST_F(GromWheelTest, AFailedSpinStoresNothingAndOffersTheClose) {
  cloud::CloudServices::LocalService()->Faults().SetStatus("spinGromWheel", 503);
  Wheel()->StartWheel();
  EXPECT_FALSE(Wheel()->State().CloseShown) << "the first spin cannot be refused";
  Wheel()->SpinButtonPressed();
  RunFor(1);
  // The fault has done its work by now; it is lifted before the close so that no later call meets
  // it.
  cloud::CloudServices::LocalService()->Faults().Clear();
  EXPECT_TRUE(Wheel()->CanOnlyClose());
  EXPECT_FALSE(Wheel()->State().Warning.empty());
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1);
  EXPECT_EQ(Handed(), 0);
  Wheel()->Close();
  RunFor(0.5);
  EXPECT_FALSE(Wheel()->IsPanelActive());
}

TEST_F(GromWheelTest, SettingsThatCannotSpinShowTheCloseAndNoSlices) {
  // Two rewards with a single weight: the lists do not match in length, which makes the settings
  // unusable.
  SetWheel({2, 3}, {1}, {});
  Wheel()->StartWheel();
  EXPECT_TRUE(Wheel()->State().SliceLabels.empty());
  EXPECT_TRUE(Wheel()->State().CloseShown);
  EXPECT_FALSE(Wheel()->CanSpin());
  Wheel()->SpinButtonPressed();
  // The press was ignored, so it was not counted as a spin either.
  EXPECT_EQ(PlayerPrefsManager::TotalGromWheelSpinCount(), 0);
}

TEST_F(GromWheelTest, TheFirstOpeningEverLeadsTheTutorialAndShowsTheBackdrop) {
  std::vector<std::pair<Enums::TutorialStates, int>> leads;
  // Subscribed before the opening, because the lead is raised inside StartWheel.
  auto sub = WheelRequests::OnTutorialLeadRequested.Subscribe(
      [&](Enums::TutorialStates state, int step) { leads.emplace_back(state, step); });
  Wheel()->StartWheel();
  ASSERT_EQ(leads.size(), 1u);
  EXPECT_EQ(leads[0].first, Enums::TutorialStates::GromWheel);
  EXPECT_EQ(leads[0].second, 0);
  EXPECT_TRUE(Wheel()->State().TutorialBackdrop);
  Wheel()->SpinButtonPressed();
  EXPECT_FALSE(Wheel()->State().TutorialBackdrop) << "it fades at the first spin";
}

TEST_F(GromWheelTest, ClosingInTransitionStartsTheMatch) {
  SetPlayer(true, 5, 5);
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  App()->IsPlayAgain = true;
  engine::SceneManager::LoadScene("Transition");
  // One step after loading the scene is enough for the panel to be up; the test never calls
  // StartWheel itself.
  engine::Engine::Step();
  ASSERT_TRUE(Wheel()->IsPanelActive());
  // No runner yet, so the one found after the close shows that the close started the match.
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
  Wheel()->SpinButtonPressed();
  RunFor(6);
  ASSERT_TRUE(Wheel()->HasResult());
  Wheel()->ClaimButtonPressed();
  RunFor(0.5);
  EXPECT_NE(App()->NetworkRunner(), nullptr);
  // The multiplier outlives the claim and the close; only the next opening puts it back to 1.
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), Wheel()->ResultValue());
}

TEST(GromWheelTexts, OnlyTheHoursAndMinutesOfThePremiumTimeAreWritten) {
  // A whole day reads as zero because the day part is dropped, not carried into the hours.
  EXPECT_EQ(GromWheel::SpinTimeText(engine::TimeSpan::FromSeconds(24 * 3600)), "0 h 0 m");
  EXPECT_EQ(GromWheel::SpinTimeText(engine::TimeSpan::FromSeconds(25 * 3600)), "1 h 0 m");
  // The 59 seconds are cut off, not rounded up to 8 minutes.
  EXPECT_EQ(GromWheel::SpinTimeText(engine::TimeSpan::FromSeconds(3 * 3600 + 7 * 60 + 59)), "3 h 7 m");
  const auto now = engine::DateTime::FromParts(2027, 2, 10, 22, 30, 0);
  // From 22:30 the remaining time runs to midnight, which is 90 minutes.
  EXPECT_EQ(GromWheel::SpinTimeText(GromWheel::RemainingPremiumTime(now)), "1 h 30 m");
}

}  // namespace
}  // namespace matchtest
