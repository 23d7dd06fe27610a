// Wheel slices are indexed by weights and by scripted results from outside; both stay on the wheel.
#include <gtest/gtest.h>

#include "remote/PiggyWheelData.h"
#include "remote/WheelData.h"

namespace {

SingleWheelData Wheel(std::vector<int> rewards, std::vector<float> weights, std::vector<int> script) {
  SingleWheelData w;
  w.WheelType = Enums::WheelType::Premium;
  w.WheelRewards = std::move(rewards);
  w.Probabilities = std::move(weights);
  w.ManuelGainRewardIndexes = std::move(script);
  return w;
}

TEST(WheelSettingsTest, PickByWeightsFromTheTop) {
  auto w = Wheel({10, 20, 30}, {0.5f, 0.3f, 0.2f}, {});
  struct Case {
    float Roll;
    int Slice;
  };
  // Slice 0 owns [0.5, 1], slice 1 [0.2, 0.5), slice 2 [0, 0.2).
  const Case cases[] = {{1.0f, 0}, {0.5f, 0}, {0.49f, 1}, {0.2f, 1}, {0.1f, 2}, {0.0f, 2}};
  for (const Case& c : cases) EXPECT_EQ(w.GetWeightedSliceIndex(c.Roll), c.Slice) << c.Roll;

  // Weights short of 1 leave the bottom to slice 0; weights beyond the last slice are never picked.
  EXPECT_EQ(Wheel({1, 2}, {0.3f, 0.3f}, {}).GetWeightedSliceIndex(0.1f), 0);
  EXPECT_EQ(Wheel({1, 2}, {0.1f, 0.1f, 0.8f}, {}).GetWeightedSliceIndex(0.05f), 0);
  EXPECT_EQ(Wheel({}, {}, {}).GetWeightedSliceIndex(0.5f), 0);
}

TEST(WheelSettingsTest, ScriptedResultsOnlyNameRealSlices) {
  auto w = Wheel({1, 2, 3}, {0.4f, 0.3f, 0.3f}, {2, 7, -1, 0});
  EXPECT_EQ(w.GetManuelGainRewardIndex(0), 2);
  EXPECT_FALSE(w.GetManuelGainRewardIndex(1).has_value());  // slice 7 does not exist
  EXPECT_FALSE(w.GetManuelGainRewardIndex(2).has_value());
  EXPECT_EQ(w.GetManuelGainRewardIndex(3), 0);
  EXPECT_FALSE(w.GetManuelGainRewardIndex(4).has_value());  // script used up
  EXPECT_FALSE(w.GetManuelGainRewardIndex(-1).has_value());
}

TEST(WheelSettingsTest, SliceReadsOutsideTheWheelAnswerTheFallback) {
  auto w = Wheel({5, 6}, {0.9f}, {});
  EXPECT_EQ(w.GetSliceReward(1), 6);
  EXPECT_EQ(w.GetSliceReward(2, -1), -1);
  EXPECT_FLOAT_EQ(w.GetProbability(1), 0.0f);

  PiggyWheelData piggy;
  piggy.WheelRewards = {PiggyBankInventoryType::Beefy};
  EXPECT_EQ(piggy.GetSliceReward(0), PiggyBankInventoryType::Beefy);
  EXPECT_EQ(piggy.GetSliceReward(3, PiggyBankInventoryType::Flash), PiggyBankInventoryType::Flash);
}

}  // namespace
