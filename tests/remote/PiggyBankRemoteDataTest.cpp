#include <gtest/gtest.h>

#include "remote/PiggyBankRemoteData.h"

namespace {

TEST(PiggyBankRemoteDataTest, RuleOfTheCurrentMode) {
  PiggyBankRemoteData d;
  d.RewardData = {{Enums::GameMode::Coop, PiggyBankEarnRewardType::Wave, 3, 0.02f},
                  {Enums::GameMode::Coop, PiggyBankEarnRewardType::Wave, 5, 0.5f}};
  auto coop = d.GetCurrentModeData(Enums::GameMode::Coop);
  ASSERT_TRUE(coop.has_value());
  EXPECT_EQ(coop->Step, 3);
  EXPECT_FALSE(d.GetCurrentModeData(Enums::GameMode::Hunt).has_value());
}

TEST(PiggyBankRemoteDataTest, WholeStepsTruncateAndNoStepGivesNothing) {
  struct Case {
    int Step;
    int Value;
    int Expected;
  };
  // Wave 7 at step 3, 125 s and 59 s at step 60, and steps that would divide by zero or go negative.
  const Case cases[] = {{3, 7, 2}, {60, 125, 2}, {60, 59, 0}, {0, 7, 0}, {-3, 7, 0}};
  for (const Case& c : cases) {
    PiggyBankModeRewardingData rule;
    rule.Step = c.Step;
    EXPECT_EQ(rule.GetStepCount(c.Value), c.Expected) << c.Step << " " << c.Value;
  }
}

}  // namespace
