/*
 * Checks the rules behind the result panels as plain functions, with no match, scene or service
 * running. Tables of cases cover the placing of heroes, the piggy share by mode and the dollar
 * text; single tests cover the win limits, the money's target and the rank names. The cases sit
 * mainly on the edges, such as ties, zero steps and absent heroes, because the panels pass on what
 * a match happens to hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchSettlement.h"
#include "match/ResultPlacing.h"
#include "match_ui/UICoopCompletePanel.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "platform/engine/Debug.h"
#include "tests/support/TestNames.h"

namespace {

// Placing: living by XP (stable for ties), then the dead from the last death back.
struct PlacingCase {
  std::string Name;
  std::vector<PlacingHero> Heroes;  // registration order
  // Hero ids from the first death to the last. In {3, 0} hero 0 died after hero 3 and is placed
  // ahead of him.
  std::vector<int> DeathOrder;
  int Local = 0;
  // Counted from zero, so 0 is first place; -1 means that the local id is not among the heroes.
  int Place = 0;
};

class PlacingTest : public ::testing::TestWithParam<PlacingCase> {};

TEST_P(PlacingTest, PlacesTheLivingByXpThenTheDeadByHowLongTheySurvived) {
  const PlacingCase& c = GetParam();
  EXPECT_EQ(ResultPlacing::Place(c.Heroes, c.DeathOrder, c.Local).Place, c.Place);
}

// In the two bot rows the living heroes 1 and 2 take places 0 and 1. With deaths {3, 0} the local
// hero died last and takes place 2; with {0, 3} he died first and takes 3. His 90 XP plays no part
// once he is dead.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacingTest,
    ::testing::Values(
        PlacingCase{"HighestXpFirst", {{0, 10, false}, {1, 30, false}, {2, 20, false}}, {}, 2, 1},
        PlacingCase{"EqualXpTheFirstRegisteredAhead", {{0, 20, false}, {1, 20, false}}, {}, 1, 1},
        PlacingCase{"EqualXpTheFirstRegisteredIsFirst", {{0, 20, false}, {1, 20, false}}, {}, 0, 0},
        // Two bots alive, the local hero and one bot dead: dying after that bot is third place.
        PlacingCase{"DiedAfterTheBot", {{0, 90, true}, {1, 5, false}, {2, 6, false}, {3, 50, true}}, {3, 0}, 0, 2},
        PlacingCase{"DiedBeforeTheBot", {{0, 90, true}, {1, 5, false}, {2, 6, false}, {3, 50, true}}, {0, 3}, 0, 3},
        PlacingCase{"DeadHighXpBelowTheLivingLowXp", {{0, 500, true}, {1, 1, false}}, {0}, 0, 1},
        PlacingCase{"NoLocalPlayer", {{0, 10, false}, {1, 20, false}}, {}, 7, -1},
        PlacingCase{"NoHeroesAtAll", {}, {}, 0, -1}),
    testsupport::RowName());

// Piggy share before the multiplier, by mode and rule.
struct PiggyCase {
  std::string Name;
  Enums::GameMode Mode = Enums::GameMode::Hunt;
  bool HasRule = true;
  int Step = 1;
  float Reward = 0.02f;
  int HuntPlace = 0;
  int Wave = 0;
  int Elapsed = 0;
  int BossLife = -1;  // -1: no boss on the map
  int BossMaxLife = 100;
  float Expected = 0;
  // False means that no value comes back and the caller keeps its last share. That differs from a
  // share of 0, which replaces the last one.
  bool Recomputed = true;
};

class PiggyShareTest : public ::testing::TestWithParam<PiggyCase> {};

TEST_P(PiggyShareTest, TheModeRuleGivesTheShare) {
  const PiggyCase& c = GetParam();
  std::optional<PiggyBankModeRewardingData> rule;
  // The reward type is the same in every row, so the different results come from the mode and the
  // facts.
  if (c.HasRule) rule = PiggyBankModeRewardingData{c.Mode, PiggyBankEarnRewardType::Order, c.Step, c.Reward};
  MatchSettlement::PiggyFacts facts;
  facts.Mode = c.Mode;
  facts.HuntPlace = c.HuntPlace;
  facts.CoopWave = c.Wave;
  facts.ElapsedSeconds = c.Elapsed;
  // Left unset when there is no boss, which is not the same as a boss with 0 life.
  if (c.BossLife >= 0) facts.BossCurrentLife = c.BossLife;
  facts.BossMaxLife = c.BossMaxLife;
  const std::optional<float> reward = MatchSettlement::PiggyShare(rule, facts);
  // Checks presence before value: an absent share has nothing to compare, and its row's Expected
  // is not looked at.
  ASSERT_EQ(reward.has_value(), c.Recomputed);
  if (reward) EXPECT_NEAR(*reward, c.Expected, 1e-6);
}

using GM = Enums::GameMode;
// Only full steps pay. Co-op wave 7 with step 3 has 2 steps, so 0.04; 125 seconds with step 60
// also has 2, so 0.02 at 0.01 each. For a bounty the step is in percent of life taken: 75 of 100
// left is 25 percent, 2 steps, and 1 of 1000 left is 99.9 percent, 9 steps, not 10. A zero step or
// zero maximum life gives 0 instead of a division.
INSTANTIATE_TEST_SUITE_P(
    Table, PiggyShareTest,
    ::testing::Values(PiggyCase{"HuntFirstPlace", GM::Hunt, true, 1, 0.02f, 0, 0, 0, -1, 100, 0.02f},
                      PiggyCase{"HuntSecondPlace", GM::Hunt, true, 1, 0.02f, 1, 0, 0, -1, 100, 0},
                      PiggyCase{"HuntNotPlaced", GM::Hunt, true, 1, 0.02f, -1, 0, 0, -1, 100, 0},
                      PiggyCase{"CoopWave7Step3", GM::Coop, true, 3, 0.02f, 0, 7, 0, -1, 100, 0.04f},
                      PiggyCase{"CoopStep0", GM::Coop, true, 0, 0.02f, 0, 7, 0, -1, 100, 0},
                      PiggyCase{"Survive125sStep60", GM::SurvivorIO, true, 60, 0.01f, 0, 0, 125, -1, 100, 0.02f},
                      PiggyCase{"Survive59s", GM::SurvivorIO, true, 60, 0.01f, 0, 0, 59, -1, 100, 0},
                      PiggyCase{"NoRule", GM::Coop, false, 0, 0, 0, 9, 0, -1, 100, 0},
                      PiggyCase{"BountyFullLife", GM::BounterHunter, true, 10, 0.01f, 0, 0, 0, 100, 100, 0},
                      PiggyCase{"BountyQuarterTaken", GM::BounterHunter, true, 10, 0.01f, 0, 0, 0, 75, 100, 0.02f},
                      PiggyCase{"BountyAlmostDead", GM::BounterHunter, true, 10, 0.01f, 0, 0, 0, 1, 1000, 0.09f},
                      PiggyCase{"BountyStep0", GM::BounterHunter, true, 0, 0.01f, 0, 0, 0, 10, 100, 0},
                      PiggyCase{"BountyZeroMaxLife", GM::BounterHunter, true, 10, 0.01f, 0, 0, 0, 0, 0, 0},
                      PiggyCase{"BountyNoBossKeepsTheLastShare", GM::BounterHunter, true, 10, 0.01f, 0, 0, 0, -1, 100,
                                0, false},
                      PiggyCase{"OtherModeKeepsTheLastShare", GM::Try, true, 1, 0.02f, 0, 0, 0, -1, 100, 0, false}),
    testsupport::RowName());

// The dollar line's texts.
struct DollarCase {
  std::string Name;
  float Amount = 0;
  int Decimals = 4;
  std::string Text;
};

class DollarTextTest : public ::testing::TestWithParam<DollarCase> {};

TEST_P(DollarTextTest, ShowsTheAmountWithTheDecimalsOfItsPanel) {
  const DollarCase& c = GetParam();
  EXPECT_EQ(ResultPanelBase::DollarText(c.Amount, c.Decimals), c.Text);
}

// The text is rounded, not cut, as 0.126 becomes "0.13", and trailing zeros stay: (0.5 + 0.25) * 3
// is 2.25 and reads "2.2500".
INSTANTIATE_TEST_SUITE_P(Table, DollarTextTest,
                         ::testing::Values(DollarCase{"MatchPlusPiggyTimesThree", (0.5f + 0.25f) * 3, 4, "2.2500"},
                                           DollarCase{"TutorialTwoDecimals", 0.126f, 2, "0.13"},
                                           DollarCase{"SmallAmount", 0.0001f, 4, "0.0001"},
                                           DollarCase{"Whole", 3, 4, "3.0000"}),
                         testsupport::RowName());

// The limit is strict: reaching wave 20 is not yet a win, 21 is.
TEST(ResultRules, CoopIsWonAboveWaveTwenty) {
  EXPECT_FALSE(UICoopCompletePanel::IsWon(20));
  EXPECT_TRUE(UICoopCompletePanel::IsWon(21));
  EXPECT_FALSE(UICoopCompletePanel::IsWon(0));
}

// Level 4 already counts as a victory in the completion type. The win statistic is a separate
// matter, tested elsewhere with the hero at the top level.
TEST(ResultRules, SurviveIsDefeatedBelowLevelFour) {
  EXPECT_STREQ(UISurviveCompletePanel::CompletionTypeForLevel(3), "Defeated");
  EXPECT_STREQ(UISurviveCompletePanel::CompletionTypeForLevel(4), "Victory");
  EXPECT_STREQ(UISurviveCompletePanel::CompletionTypeForLevel(19), "Victory");
}

// A multiplier of 1 sends the money to the piggy bank and 2 sends it to the wallet; both panels
// must agree.
TEST(ResultRules, TheMoneyFliesToThePiggyBankOrTheWalletByTheMultiplier) {
  EXPECT_EQ(UICoopCompletePanel::MoneyTargetFor(1), MoneyTarget::PiggyBankAmount);
  EXPECT_EQ(UICoopCompletePanel::MoneyTargetFor(2), MoneyTarget::WalletCounter);
  EXPECT_EQ(UISurviveCompletePanel::MoneyTargetFor(1), MoneyTarget::PiggyBankAmount);
  EXPECT_EQ(UISurviveCompletePanel::MoneyTargetFor(2), MoneyTarget::WalletCounter);
}

// Places count from zero and there are four names, so 0 to 3 give "#1" to "#4". Others give an
// empty string and a log line, which the capture, created before the calls, picks up. The header
// has its own limit: place 1 is still "Victory", place 2 is "Lose".
TEST(ResultRules, PlacesOutsideTheRankNamesAreLoggedNotIndexed) {
  engine::LogCapture capture;
  EXPECT_EQ(UILevelCompletedPanel::RankName(0), "#1");
  EXPECT_EQ(UILevelCompletedPanel::RankName(3), "#4");
  EXPECT_EQ(UILevelCompletedPanel::RankName(4), "");
  EXPECT_EQ(UILevelCompletedPanel::RankName(-1), "");
  EXPECT_TRUE(capture.Contains("place 4 has no rank name"));
  EXPECT_STREQ(UILevelCompletedPanel::HeaderFor(1), "Victory");
  EXPECT_STREQ(UILevelCompletedPanel::HeaderFor(2), "Lose");
}

}  // namespace
