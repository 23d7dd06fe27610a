// The boss schedule is read by index from remote lists: every read stays inside them.
#include <gtest/gtest.h>

#include "remote/InGameMiniBossData.h"

namespace {

// Builds a record for map 2. The lists may differ in length from each other and from the total,
// which the cases below rely on.
SingleMatchBossRemoteData Schedule(int total, std::vector<int> times, std::vector<int> hps, std::vector<float> pay) {
  SingleMatchBossRemoteData d;
  d.MapId = 2;
  d.TotalBoss = total;
  d.BossTime = std::move(times);
  d.BossHps = std::move(hps);
  d.BossRewards = std::move(pay);
  return d;
}

TEST(InGameMiniBossDataTest, ScheduledBossesNeverOutnumberTheirTimes) {
  struct Case {
    int Total;
    std::vector<int> Times;
    int Expected;
  };
  // The count is the smaller of the total and the number of times, with a negative total giving 0:
  // a total of 3 with two times yields 2.
  const Case cases[] = {{2, {60, 120}, 2}, {3, {60, 120}, 2}, {1, {60, 120}, 1},
                        {0, {60}, 0},      {-4, {60}, 0},     {5, {}, 0}};
  for (const Case& c : cases) EXPECT_EQ(Schedule(c.Total, c.Times, {}, {}).GetScheduledBossCount(), c.Expected);
}

TEST(InGameMiniBossDataTest, PerBossReadsAnswerTheirFallbackOutsideTheLists) {
  // Three times, one health and two rewards: index 1 has a time and a reward but falls back for
  // health, and index 2 has a time only.
  auto d = Schedule(3, {60, 120, 200}, {1500}, {0.5f, 0.75f});
  EXPECT_EQ(d.GetBossTime(1), 120);
  EXPECT_FALSE(d.GetBossTime(3).has_value());
  EXPECT_FALSE(d.GetBossTime(-1).has_value());
  EXPECT_EQ(d.GetBossHp(0, 900), 1500);
  EXPECT_EQ(d.GetBossHp(1, 900), 900);  // the enemy's own health
  EXPECT_EQ(d.GetBossHp(-2, 900), 900);
  EXPECT_FLOAT_EQ(d.GetBossReward(1), 0.75f);
  EXPECT_FLOAT_EQ(d.GetBossReward(2), 0.0f);
}

TEST(InGameMiniBossDataTest, MapWithoutScheduleGetsNoBosses) {
  InGameMiniBossData data;
  data.MiniBossData = {Schedule(2, {60, 120}, {1, 2}, {1, 2}), Schedule(1, {30}, {1}, {1})};
  // Schedule() puts both entries on map 2, so the second is moved to map 4 to give that map a
  // schedule of its own.
  data.MiniBossData[1].MapId = 4;
  EXPECT_EQ(data.GetMapData(2).TotalBoss, 2);  // the first entry of the map
  EXPECT_EQ(data.GetMapData(4).GetBossTime(0), 30);
  auto none = data.GetMapData(7);
  EXPECT_EQ(none.TotalBoss, 0);
  EXPECT_EQ(none.GetScheduledBossCount(), 0);
  EXPECT_TRUE(none.BossTime.empty());
}

}  // namespace
