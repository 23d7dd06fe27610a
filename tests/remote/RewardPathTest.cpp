// Steps, levels, tabs and slots of the remote records are indexes: each read is checked.
#include <gtest/gtest.h>

#include "remote/BestiaryRewardData.h"
#include "remote/LevelUpRequirementData.h"
#include "remote/RandomlyChestRemoteData.h"
#include "remote/RandomlyRemoteShopData.h"
#include "remote/RewardPath.h"

namespace {

// GetStepCount follows the road values, not the rewards, so step 2 counts as a step and has a
// value, yet its reward is null. Callers must check the pointer before using it.
TEST(RewardPathTest, StepsOutsideThePathHaveNoValueOrReward) {
  RewardPath p;
  p.RoadValues = {0, 10, 20};
  p.PathRewards.resize(2);
  p.PathRewards[1].Name = "second";
  EXPECT_EQ(p.GetStepCount(), 3);
  EXPECT_EQ(p.GetRoadValue(2), 20);
  EXPECT_FALSE(p.GetRoadValue(3).has_value());
  EXPECT_FALSE(p.GetRoadValue(-1).has_value());
  ASSERT_NE(p.GetPathReward(1), nullptr);
  EXPECT_EQ(p.GetPathReward(1)->Name, "second");
  EXPECT_EQ(p.GetPathReward(2), nullptr);  // the reward list is shorter than the road
}

TEST(RewardPathTest, LevelUpRowByLevel) {
  LevelUpRequirementData d;
  d.LevelUpRequirementDatas = {{"1", 100, 2}, {"2", 200, 4}};
  // The row is found by position, not by the text in its first field: level 1 gives the second
  // row, labelled "2", with 200 gold.
  ASSERT_NE(d.GetRequirement(1), nullptr);
  EXPECT_EQ(d.GetRequirement(1)->Gold, 200);
  EXPECT_EQ(d.GetRequirement(2), nullptr);
  EXPECT_EQ(d.GetRequirement(-1), nullptr);
}

TEST(RewardPathTest, BestiaryRandomRulesOfAShortList) {
  BestiaryRewardData d;
  d.BestiaryRandomDatas.resize(2);
  d.BestiaryRandomDatas[1].maxQuestCount = 5;
  // Two rows are enough for the daily index, which reads row 1 here, but not for the weekly one,
  // which must give zero limits instead of reading past the end.
  EXPECT_EQ(d.GetRandomData(BestiaryRewardData::DailyRandomDataIndex).maxQuestCount, 5);
  auto weekly = d.GetRandomData(BestiaryRewardData::WeeklyRandomDataIndex);  // missing: no tasks
  EXPECT_EQ(weekly.minQuestCount, 0);
  EXPECT_EQ(weekly.maxQuestCount, 0);
  BestiaryData task;
  task.HuntCount = {10, 20, 30};
  task.Rewards.resize(2);
  // A milestone needs both a hunt count and a reward, so three counts with two rewards give 2.
  EXPECT_EQ(task.GetMilestoneCount(), 2);
}

TEST(RewardPathTest, ShopSlotsAndBoxes) {
  RandomlyRewardShopDataList slot;
  EXPECT_EQ(slot.GetCandidate(0), nullptr);
  slot.RandomlyRewardData.resize(2);
  slot.RandomlyRewardData[1].ShopKey = "k";
  EXPECT_EQ(slot.GetCandidate(1)->ShopKey, "k");
  EXPECT_EQ(slot.GetCandidate(2), nullptr);

  RandomlyChestRemoteData chests;
  chests.RandomlyRewardData.resize(1);
  chests.RandomlyRewardData[0].RewardContentType = Enums::RewardContentType::BigBox;
  chests.RandomlyRewardData[0].GainableCharacterIDs = {3};
  EXPECT_EQ(chests.GetChestData(Enums::RewardContentType::BigBox).GainableCharacterIDs, (std::vector<int>{3}));
  // No entry has the MegaBox type, so the lookup answers with an empty record.
  EXPECT_TRUE(chests.GetChestData(Enums::RewardContentType::MegaBox).RandomlyRewardData.empty());
}

}  // namespace
