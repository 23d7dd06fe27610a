/*
 * Checks, with plain numbers and no panel, the arithmetic behind the reward panel: where a chest's
 * tiles stand in a fan, how full a hero's token bar is before and after a grant, and which road
 * tier a token count has reached. The fan and tier checks are tables that gtest runs row by row
 * under each row's name, while the bar is checked in one plain test. The cases share no state and
 * can run in any order.
 */
#include "progression/RewardPanelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "progression/SeasonChange.h"
#include "tests/support/TestNames.h"

namespace {

struct FanCase {
  std::string Name;
  int Tiles;
  std::vector<std::pair<float, float>> AngleAndRadius;
};

class FanAnchorTest : public ::testing::TestWithParam<FanCase> {};

TEST_P(FanAnchorTest, TilesFillRowsOfThreeOutwards) {
  const FanCase& c = GetParam();
  auto anchors = RewardPanelLayout::FanAnchors(c.Tiles);
  // Stops the test on a wrong count, because the loop uses the anchors' index to read the expected
  // pairs.
  ASSERT_EQ(anchors.size(), c.AngleAndRadius.size());
  for (size_t i = 0; i < anchors.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(anchors[i].AngleDegrees, c.AngleAndRadius[i].first);
    EXPECT_FLOAT_EQ(anchors[i].Radius, c.AngleAndRadius[i].second);
    // At the radius, straight up for 0 degrees, to the left for a positive angle.
    EXPECT_NEAR(std::hypot(anchors[i].X, anchors[i].Y), anchors[i].Radius, 1e-2);
    EXPECT_GT(anchors[i].Y, 0);
    if (anchors[i].AngleDegrees > 0) EXPECT_LT(anchors[i].X, 0);
    if (anchors[i].AngleDegrees == 0) EXPECT_NEAR(anchors[i].X, 0, 1e-3);
  }
}

// Two tiles in a row take both ends and a lone one the middle. Seven tiles give 3 + 3 + 1, with
// the radius growing by 350 a row from 750 to 1450.
INSTANTIATE_TEST_SUITE_P(
    Table, FanAnchorTest,
    ::testing::Values(
        FanCase{"One", 1, {{0, 750}}}, FanCase{"Two", 2, {{25, 750}, {-25, 750}}},
        FanCase{"Three", 3, {{25, 750}, {0, 750}, {-25, 750}}},
        FanCase{"Four", 4, {{25, 750}, {0, 750}, {-25, 750}, {0, 1100}}},
        FanCase{"Five", 5, {{25, 750}, {0, 750}, {-25, 750}, {18.75f, 1100}, {-18.75f, 1100}}},
        FanCase{"Six", 6, {{25, 750}, {0, 750}, {-25, 750}, {18.75f, 1100}, {0, 1100}, {-18.75f, 1100}}},
        FanCase{"Seven", 7, {{25, 750}, {0, 750}, {-25, 750}, {18.75f, 1100}, {0, 1100}, {-18.75f, 1100}, {0, 1450}}},
        FanCase{"None", 0, {}}),
    testsupport::RowName());

TEST(RewardPanelTokenBar, AnOwnedHerosBarGrowsFromBeforeTheGrantToAfterIt) {
  EXPECT_EQ(RewardPanelLayout::TokensOf(15, 5, 20), (RewardPanelLayout::TokenBar{"10/20", "15/20", 0.5f, 0.75f}));
  // More than needed fills the bar, never past it; no requirement reads as full.
  EXPECT_EQ(RewardPanelLayout::TokensOf(30, 5, 20), (RewardPanelLayout::TokenBar{"25/20", "30/20", 1.0f, 1.0f}));
  // With fewer tokens than the grant the start would be (3 - 5) / 20 = -0.1, so the fill is held
  // at 0.
  EXPECT_EQ(RewardPanelLayout::TokensOf(3, 5, 20).StartFill, 0.0f);
  EXPECT_EQ(RewardPanelLayout::TokensOf(3, 0, 0).EndFill, 1.0f);
}

struct TierCase {
  std::string Name;
  std::vector<int> RoadValues;
  int Tokens;
  int Tier;
};

class SatisfiedTierTest : public ::testing::TestWithParam<TierCase> {};

// The tier is an index into the road values. In {0, 300, 200}, 250 tokens miss index 1 but meet
// index 2, so the search has to go on past an unmet value. A count equal to the value meets it,
// and -1 means none was met.
TEST_P(SatisfiedTierTest, TheLastThresholdTheTokensSatisfyIsShown) {
  EXPECT_EQ(SeasonChange::LastSatisfiedTier(GetParam().RoadValues, GetParam().Tokens), GetParam().Tier);
}

INSTANTIATE_TEST_SUITE_P(Table, SatisfiedTierTest,
                         ::testing::Values(TierCase{"Unordered", {0, 300, 200}, 250, 2},
                                           TierCase{"Rising", {0, 10, 20, 30}, 25, 2},
                                           TierCase{"AllReached", {0, 10, 20}, 20, 2},
                                           TierCase{"NoneReached", {5, 10}, 4, -1}, TierCase{"NoPath", {}, 100, -1}),
                         testsupport::RowName());

}  // namespace
