// The mechanics the Grom wheel, the piggy wheel and the service share, and the piggy panel's and
// the lucky wheel's rules, without objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "progression/GromWheelProgress.h"
#include "progression/LuckyWheelController.h"
#include "progression/PiggyBankManager.h"
#include "remote/WheelMechanics.h"
#include "tests/support/TestNames.h"

namespace {

// HandedOut is the number of scripted slices already used, which makes it the index of the next
// one to hand out.
struct ScriptCase {
  std::string Name;
  std::vector<int> Scripted;
  int HandedOut;
  bool UseScript;
  std::vector<int> Expected;  // four spins with a draw that picks slice 4
};

class ScriptedRuns : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedRuns, TheScriptComesFirstThenTheWeights) {
  const ScriptCase& c = GetParam();
  // All the weight lies on slice 4 and no script below contains a 4, so each 4 in the result comes
  // from the weights and each other number from the script.
  const std::vector<float> weights = {0, 0, 0, 0, 1, 0};
  // PickSlice advances the count through this variable, so it has to be a copy of the case's value
  // and has to carry over from spin to spin.
  int handed = c.HandedOut;
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(WheelMechanics::PickSlice(weights, c.Scripted, handed, 0.5f, c.UseScript));
  EXPECT_EQ(got, c.Expected);
  // Scripted slices still unused, never below 0 and none when the script is off. With {0, 0} and
  // one handed out, one is left, so the count ends at 1 + 1 = 2; the three weighted spins after it
  // leave the count alone.
  const int used = c.UseScript ? std::max(0, static_cast<int>(c.Scripted.size()) - c.HandedOut) : 0;
  EXPECT_EQ(handed, c.HandedOut + std::min(4, used));
}

// The two piggy cases take their switch from PiggyUsesScript, so they also pin that the Piggy type
// ignores its script and MegaUltimate follows it.
INSTANTIATE_TEST_SUITE_P(Table, ScriptedRuns,
                         ::testing::Values(ScriptCase{"GromFromZero", {2, 0, 5}, 0, true, {2, 0, 5, 4}},
                                           ScriptCase{"GromScriptUsedUp", {2, 0, 5}, 3, true, {4, 4, 4, 4}},
                                           ScriptCase{"PiggyTypePiggyIgnoresTheScript",
                                                      {0},
                                                      0,
                                                      WheelMechanics::PiggyUsesScript(Enums::WheelType::Piggy),
                                                      {4, 4, 4, 4}},
                                           ScriptCase{"PiggyTypeMegaUltimateFromOne",
                                                      {0, 0},
                                                      1,
                                                      WheelMechanics::PiggyUsesScript(Enums::WheelType::MegaUltimate),
                                                      {0, 4, 4, 4}}),
                         testsupport::RowName());

struct ProblemCase {
  std::string Name;
  int Slices;
  std::vector<float> Weights;
  std::vector<int> Scripted;
  bool Sound;
};

class SettingsProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(SettingsProblems, UnusableSettingsAreNamed) {
  const ProblemCase& c = GetParam();
  // Compares just whether a problem is reported, with an empty text meaning none, so the wording
  // can change freely.
  EXPECT_EQ(WheelMechanics::Problem(c.Slices, c.Weights, c.Scripted).empty(), c.Sound);
}

// Scripted values are slice indices from 0 to the count less one: with two slices, 2 is already
// past the end. There has to be one finite weight for each slice.
INSTANTIATE_TEST_SUITE_P(Table, SettingsProblems,
                         ::testing::Values(ProblemCase{"Sound", 3, {0.5f, 0.3f, 0.2f}, {2, 0}, true},
                                           ProblemCase{"NoSlices", 0, {}, {}, false},
                                           ProblemCase{"FewerWeights", 3, {0.5f, 0.5f}, {}, false},
                                           ProblemCase{"NonFiniteWeight", 2, {NAN, 0.5f}, {}, false},
                                           ProblemCase{"ScriptPastTheSlices", 2, {0.5f, 0.5f}, {2}, false},
                                           ProblemCase{"NegativeScript", 2, {0.5f, 0.5f}, {-1}, false}),
                         testsupport::RowName());

TEST(WheelLayout, SlicesStandAroundTheCentreAndStayUprightUnlessTurned) {
  // The three numbers are the radius, the angle of the first slice and an added rotation. Four
  // slices stand 90 degrees apart, counter-clockwise: the first at 90 degrees is the top, the
  // second at 180 the left.
  const auto poses = WheelMechanics::Layout(4, {100, 90, 0}, false, true);
  ASSERT_EQ(poses.size(), 4u);
  EXPECT_NEAR(poses[0].X, 0, 1e-4);
  EXPECT_NEAR(poses[0].Y, 100, 1e-4);
  EXPECT_NEAR(poses[1].X, -100, 1e-4);
  for (const auto& p : poses) EXPECT_EQ(p.Rotation, 0);
  // Turned: a - 180 + z, or a + z past 180 on a Premium wheel.
  const auto turned = WheelMechanics::Layout(4, {100, 0, 10}, true, true);
  // With a start angle of 0, slice 1 stands at 90 and slice 3 at 270, giving -80 and 280. The last
  // flag marks the Premium wheel: without it slice 3 gets 100.
  EXPECT_EQ(turned[1].Rotation, 90 - 180 + 10);
  EXPECT_EQ(turned[3].Rotation, 270 + 10);
  EXPECT_EQ(WheelMechanics::Layout(4, {100, 0, 10}, true, false)[3].Rotation, 270 - 180 + 10);
  // No slices gives an empty list, although the step between slices is a division by their count.
  EXPECT_TRUE(WheelMechanics::Layout(0, {100, 0, 0}, true, true).empty());
}

struct BarCase {
  std::string Name;
  float Saving, Size, Width;
};
class PiggyBar : public ::testing::TestWithParam<BarCase> {};
TEST_P(PiggyBar, TheBarIsClampedAndNeverNaN) {
  const BarCase& c = GetParam();
  const float w = PiggyBankManager::BarWidth(c.Saving, c.Size);
  EXPECT_FALSE(std::isnan(w));
  EXPECT_FLOAT_EQ(w, c.Width);
}
// The full width is 616, so half a bank gives 308. A size of zero or less reads as full, even for
// 0 / 0. A NaN saving needs care because its comparisons are all false and it slips through an
// ordinary clamp.
INSTANTIATE_TEST_SUITE_P(Table, PiggyBar,
                         ::testing::Values(BarCase{"Half", 0.5f, 1, 308}, BarCase{"Over", 3, 1, 616},
                                           BarCase{"Negative", -1, 1, 0}, BarCase{"SizeZeroIsFull", 0, 0, 616},
                                           BarCase{"SizeNegativeIsFull", 1, -2, 616},
                                           BarCase{"NaNSavingIsEmpty", NAN, 1, 0}),
                         testsupport::RowName());

TEST(PiggyPanelTexts, ThePayoutIsWrittenWithFourDecimalsAndTheHammerIsOnlyACount) {
  PiggyBankData bank;
  bank.TotalSaving = 12.5f;
  bank.RewardMultiplier = 1.5f;
  bank.BankSize = 20;
  bank.InventoryItems =
      std::vector<PiggyBankInventoryItem>{{PiggyBankInventoryType::Hammer, 2}, {PiggyBankInventoryType::Nerdy, 1}};
  PiggyBankRemoteData remote;
  remote.Items = {{PiggyBankInventoryType::Beefy, "Beefy"},
                  {PiggyBankInventoryType::Hammer, "Hammer"},
                  {PiggyBankInventoryType::Nerdy, "Nerdy"}};
  // The buttons follow the remote list and not the inventory: Beefy comes first with a count of 0
  // though the bank holds none, and the hammer is left out because it has its own count. The
  // payout is 12.5 * 1.5 = 18.75.
  const auto v = PiggyBankManager::Compose(bank, remote, engine::DateTime::FromParts(2027, 2, 10));
  EXPECT_EQ(v.Payout, "18.7500");
  EXPECT_EQ(v.Multiplier, "X 1.5");
  EXPECT_EQ(v.Limit, "20 $");
  EXPECT_EQ(v.HammerCount, "2");
  ASSERT_EQ(v.Items.size(), 2u);
  EXPECT_EQ(v.Items[0], (PiggyBankManager::ItemButton{PiggyBankInventoryType::Beefy, 0}));
  EXPECT_EQ(v.Items[1], (PiggyBankManager::ItemButton{PiggyBankInventoryType::Nerdy, 1}));
}

// Minimum and maximum are the same, so a slice stands for exactly one amount.
SingleReward Usd(float amount) {
  SingleReward r;
  r.RewardType = Enums::RewardType::USD;
  r.MinAmount = r.MaxAmount = amount;
  return r;
}

TEST(LuckyWheel, TheSliceOfTheCreditedAmountWinsTheLastOneWhenSeveral) {
  // Eight slices of 45 degrees; slice i is centred at 45 i + 22.5.
  std::vector<SingleReward> rewards = {Usd(0.5f), Usd(1), Usd(2), Usd(5), Usd(50), Usd(1), Usd(10), Usd(20)};
  // Slice 4 is centred at 45 * 4 + 22.5 = 202.5 degrees, so the wheel has to turn by -112.5 to
  // bring it to 90, the top.
  auto fifty = LuckyWheelController::Prepare(rewards, Enums::RewardType::USD, 50);
  EXPECT_EQ(fifty.ResultIndex, 4);
  EXPECT_FLOAT_EQ(fifty.RequiredAngle, -(45 * 4 + 22.5f - 90));
  // Slices 1 and 5 both hold 1, and the later one wins. An amount that no slice holds gives -1, as
  // does an empty wheel.
  EXPECT_EQ(LuckyWheelController::Prepare(rewards, Enums::RewardType::USD, 1).ResultIndex, 5);
  EXPECT_EQ(LuckyWheelController::Prepare(rewards, Enums::RewardType::USD, 3).ResultIndex, -1);
  EXPECT_EQ(LuckyWheelController::Prepare({}, Enums::RewardType::USD, 1).ResultIndex, -1);
}

struct OvershootCase {
  std::string Name;
  float Draw, Expected;
};
class LuckyOvershoot : public ::testing::TestWithParam<OvershootCase> {};
TEST_P(LuckyOvershoot, StaysWithinPointFourFiveOfASlice) {
  // The draw maps linearly from -0.45 to 0.45 of a slice, here 20.25 degrees either way. That is
  // less than the 22.5 from centre to edge, so the overshoot stays on the winning slice. A draw of
  // 2 would give 60.75 if it were not clamped.
  EXPECT_FLOAT_EQ(LuckyWheelController::Overshoot(45, GetParam().Draw), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(Table, LuckyOvershoot,
                         ::testing::Values(OvershootCase{"Lowest", 0, -20.25f}, OvershootCase{"Middle", 0.5f, 0},
                                           OvershootCase{"Highest", 1, 20.25f},
                                           OvershootCase{"PastTheEndIsClamped", 2, 20.25f}),
                         testsupport::RowName());

// The flag is true when the wheel is switched off, so the second case hides everything although
// the mode is Hunt. With premium time left, the text is shown and the wheel is not.
TEST(GromWheelHomeButton, OnlyAHuntWithTheWheelSwitchedOnShowsThePremiumTime) {
  const auto time = engine::TimeSpan::FromSeconds(5 * 3600 + 12 * 60);
  EXPECT_EQ(GromWheelProgress::Compose(Enums::GameMode::Coop, false, "Premium play for ", time),
            GromWheelProgress::View{});
  EXPECT_EQ(GromWheelProgress::Compose(Enums::GameMode::Hunt, true, "Premium play for ", time),
            GromWheelProgress::View{});
  const auto hunt = GromWheelProgress::Compose(Enums::GameMode::Hunt, false, "Premium play for ", time);
  EXPECT_FALSE(hunt.WheelShown);
  EXPECT_TRUE(hunt.PremiumShown);
  EXPECT_EQ(hunt.PremiumText, "Premium play for 5 h 12 m");
}

}  // namespace
