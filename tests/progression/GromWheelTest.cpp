// The Grom wheel: when it opens, the slice picked by weights or by the scripted first results, the
// multiplier stored at once, the spin's angle, and the close that starts the match from "Transition".
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "progression/GromWheel.h"
#include "records/PlayerPrefsManager.h"

namespace matchtest {
namespace {

struct PickCase {
  std::string Name;
  std::vector<float> Weights;
  float Draw;
  int Expected;
};

class WheelPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(WheelPick, TheFirstSliceOwnsTheTopOfTheRange) {
  const PickCase& c = GetParam();
  EXPECT_EQ(GromWheel::CalculateGainPieceIndex(c.Weights, c.Draw), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelPick,
                         ::testing::Values(PickCase{"HalfTopIsSliceZero", {0.5f, 0.3f, 0.2f}, 0.5f, 0},
                                           PickCase{"OneIsSliceZero", {0.5f, 0.3f, 0.2f}, 1.0f, 0},
                                           PickCase{"JustBelowHalfIsSliceOne", {0.5f, 0.3f, 0.2f}, 0.49f, 1},
                                           PickCase{"PointTwoIsSliceOne", {0.5f, 0.3f, 0.2f}, 0.2f, 1},
                                           PickCase{"BelowPointTwoIsSliceTwo", {0.5f, 0.3f, 0.2f}, 0.19f, 2},
                                           PickCase{"ShortWeightsLeaveTheBottomToSliceZero", {0.3f, 0.3f}, 0.39f, 0},
                                           PickCase{"ShortWeightsMiddleIsSliceOne", {0.3f, 0.3f}, 0.4f, 1},
                                           PickCase{"NoWeightsIsSliceZero", {}, 0.3f, 0}),
                         testsupport::RowName());

TEST(GromWheelAngle, TheSpinTurnsByWholeDegreesPerSlice) {
  EXPECT_EQ(GromWheel::SpinAngle(8, 3, 5), -1575.0f);
  EXPECT_EQ(GromWheel::SpinAngle(7, 1, 0), 309.0f);
  EXPECT_EQ(GromWheel::SpinAngle(0, 1, 5), 0.0f);
}

class GromWheelTest : public MatchFixture {
 protected:
  GromWheel* Wheel() { return GromWheel::Instance(); }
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
  int& Handed() {
    return CloudSaveController::Instance()->PlayerBasicDataController->BasicData.Data.PremiumWheelSpinValue;
  }
};

TEST_F(GromWheelTest, AWaitingMultiplierOrTheRemoteSwitchKeepsTheWheelClosed) {
  PlayerPrefsManager::SetUSDMultiply(1);
  EXPECT_TRUE(Wheel()->CanDisplayWheel());
  PlayerPrefsManager::SetUSDMultiply(3);
  EXPECT_FALSE(Wheel()->CanDisplayWheel());
  PlayerPrefsManager::SetUSDMultiply(1);
  RemoteConfigDataManager::Instance()->GameConfigData.GromWheelDisabled = true;
  EXPECT_FALSE(Wheel()->CanDisplayWheel());
}

TEST_F(GromWheelTest, TheScriptedResultsComeFirstThenTheWeights) {
  SetWheel({1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 1, 0}, {2, 0, 5});
  Handed() = 0;
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(SpinOnce());
  EXPECT_EQ(got, (std::vector<int>{2, 0, 5, 4}));
  EXPECT_EQ(Handed(), 3);
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 5);
  EXPECT_EQ(PlayerPrefsManager::TotalGromWheelSpinCount(), 4);
  // With the scripted results already handed out the weights answer at once.
  Handed() = 3;
  EXPECT_EQ(SpinOnce(), 4);
}

TEST_F(GromWheelTest, TheMultiplierIsStoredAtTheSpinAndOpeningPutsItBackToOne) {
  SetWheel({1, 3}, {0, 1}, {});
  PlayerPrefsManager::SetUSDMultiply(2);
  Wheel()->StartWheel();
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1);
  Wheel()->SpinButtonPressed();
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 3) << "stored at once, before the spin ends";
  Wheel()->SpinButtonPressed();
  EXPECT_EQ(PlayerPrefsManager::TotalGromWheelSpinCount(), 2) << "every press counts";
  RunFor(1.1);
  EXPECT_EQ(Wheel()->ResultValue(), 3);
}

TEST_F(GromWheelTest, ClosingInTransitionStartsTheMatch) {
  SetPlayer(true, 5, 5);
  SetWheel({2}, {1}, {});
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  App()->IsPlayAgain = true;
  engine::SceneManager::LoadScene("Transition");
  engine::Engine::Step();
  ASSERT_TRUE(Wheel()->IsPanelActive());
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
  Wheel()->SpinButtonPressed();
  RunFor(1.1);
  Wheel()->ClaimButtonPressed();
  RunFor(0.5);
  EXPECT_NE(App()->NetworkRunner(), nullptr);
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 2);
}

}  // namespace
}  // namespace matchtest
