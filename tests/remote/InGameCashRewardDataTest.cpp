// The pickup interval divides the match length; a bad interval schedules nothing instead of dividing by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "remote/InGameCashRewardData.h"

namespace {

// The count is the number of whole intervals that fit in the match: 150 / 40 = 3.75 gives 3, and
// an interval as long as the match still gives one pickup.
TEST(InGameCashRewardDataTest, PickupsPerMatch) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float Interval;
    float MatchLength;
    int Expected;
  };
  const Case cases[] = {{30, 150, 5},  {40, 150, 3},  {150, 150, 1}, {200, 150, 0}, {0, 150, 0},
                        {-30, 150, 0}, {NAN, 150, 0}, {inf, 150, 0}, {30, 0, 0},    {30, -10, 0}};
  for (const Case& c : cases) {
    InGameCashRewardData d;
    d.SpawnInterval = c.Interval;
    EXPECT_EQ(d.GetMaxRewardCount(c.MatchLength), c.Expected) << c.Interval << " over " << c.MatchLength;
  }
}

TEST(InGameCashRewardDataTest, DueTimesAreWholeIntervals) {
  InGameCashRewardData d;
  d.SpawnInterval = 30;
  // The first reward is due after one whole interval, not at the start, so index 2 gives (2 + 1) *
  // 30 = 90.
  EXPECT_FLOAT_EQ(d.GetRewardTime(0), 30);
  EXPECT_FLOAT_EQ(d.GetRewardTime(2), 90);
}

}  // namespace
