/*
 * Checks rules worked out by plain data records: wave rewards, heal thresholds, avoid styles,
 * enemy ranges and co-op prices. Each test fills a record by hand and compares its answers with a
 * table of expected values. Rules that depend on the running match take it from reader functions
 * installed in GameContext, which is shared state, so the fixture resets it on both sides of a
 * test.
 */
#include <gtest/gtest.h>

#include "common/AIStyleData.h"
#include "common/EnemyRangeStatsData.h"
#include "common/GameContext.h"
#include "common/ItemsPriceData.h"
#include "common/WavesRewardData.h"

namespace {

// Each entry pairs the wave at which it stops applying with its reward. Past the last entry,
// `increase` is added once per full `interval` of waves.
WavesRewardData Rewards(std::vector<std::pair<int, int>> entries, int increase, int interval) {
  WavesRewardData data;
  for (auto [until, amount] : entries) data.PredefefinedWaveRewards.push_back({until, amount});
  data.IncreseAmount = increase;
  data.IncreaseInterval = interval;
  return data;
}

class DesignRules : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::Reset(); }
  void TearDown() override { GameContext::Reset(); }
};

}  // namespace

// An entry's bound is exclusive: wave 3 already pays the second amount. After the last bound, 6,
// the reward grows only by whole intervals: wave 7 gives 1 / 2 = 0 steps and stays at 20, wave 9
// gives 3 / 2 = 1 step and 25, wave 10 gives 2 steps and 30.
TEST_F(DesignRules, GetRewardTwoEntries) {
  const auto data = Rewards({{3, 10}, {6, 20}}, 5, 2);
  const std::pair<int, int> cases[] = {{0, 10}, {1, 10}, {2, 10}, {3, 20}, {4, 20}, {5, 20},
                                       {6, 20}, {7, 20}, {8, 25}, {9, 25}, {10, 30}};
  for (auto [wave, expected] : cases) EXPECT_EQ(data.GetReward(wave), expected) << "wave " << wave;
}

// The same growth from one entry: wave 7 is 2 waves past the bound, less than the interval of 3,
// so it still pays 100. Wave 8 is one interval past it and wave 11 two.
TEST_F(DesignRules, GetRewardSingleEntry) {
  const auto data = Rewards({{5, 100}}, 10, 3);
  const std::pair<int, int> cases[] = {{0, 100}, {4, 100}, {5, 100}, {7, 100}, {8, 110}, {11, 120}};
  for (auto [wave, expected] : cases) EXPECT_EQ(data.GetReward(wave), expected) << "wave " << wave;
}

TEST_F(DesignRules, GetRewardEdgeTables) {
  EXPECT_EQ(Rewards({}, 5, 2).GetReward(3), 0);           // empty table
  EXPECT_EQ(Rewards({{2, 40}}, 5, 0).GetReward(50), 40);  // no interval: no increase
}

// Five different rates are set so that picking the wrong one shows. 0 and 1 played matches use the
// Early pair, 2 and 3 the plain pair, each split by phase; from 4 matches on the default applies
// in both phases.
TEST_F(DesignRules, HealThresholdByPlayedMatchesAndLatePhase) {
  AIStyleData style;
  style.EarlyStartGameHealReqRate = 0.1f;
  style.EarlyEndGameHealReqRate = 0.2f;
  style.StartGameHealReqRate = 0.3f;
  style.EndGameHealReqRate = 0.4f;
  style.DefaultHealReqRate = 0.5f;
  struct Case {
    int played;
    bool late;
    float threshold;
  };
  const Case cases[] = {{0, false, 0.1f}, {1, false, 0.1f}, {0, true, 0.2f},  {1, true, 0.2f},
                        {2, false, 0.3f}, {3, false, 0.3f}, {2, true, 0.4f},  {3, true, 0.4f},
                        {4, false, 0.5f}, {4, true, 0.5f},  {40, true, 0.5f}, {40, false, 0.5f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(style.HealThreshold(c.played, c.late), c.threshold) << c.played << " " << c.late;
    // Strict comparison: a fill rate equal to the threshold needs no heal.
    EXPECT_FALSE(style.CheckHealRequirement(c.threshold, c.played, c.late));
    EXPECT_TRUE(style.CheckHealRequirement(c.threshold - 0.01f, c.played, c.late));
  }
}

// With 2 matches played the threshold is 0.3 early and 0.6 late, so a fill rate of 0.5 needs a
// heal only in the late phase.
TEST_F(DesignRules, HealRequirementReadsContext) {
  AIStyleData style;
  style.StartGameHealReqRate = 0.3f;
  style.EndGameHealReqRate = 0.6f;
  GameContext::TotalPlayedMatchCountReader = [] { return 2; };
  int remaining = 50;
  // `remaining` is captured by reference, so the assignment below changes what the reader returns
  // without installing it again.
  GameContext::RemainingMatchSecondsReader = [&remaining] { return std::optional<int>(remaining); };
  EXPECT_FALSE(style.CheckHealRequirement(0.5f));  // 50 s left is not yet late
  remaining = 49;
  EXPECT_TRUE(style.CheckHealRequirement(0.5f));
  GameContext::RemainingMatchSecondsReader = nullptr;  // no clock: never late
  EXPECT_FALSE(style.CheckHealRequirement(0.5f));
}

// The late phase begins strictly below 50 seconds; an absent time counts as not late.
TEST_F(DesignRules, LatePhase) {
  EXPECT_FALSE(AIStyleData::IsLatePhase(std::nullopt));
  EXPECT_FALSE(AIStyleData::IsLatePhase(50));
  EXPECT_TRUE(AIStyleData::IsLatePhase(49));
  EXPECT_TRUE(AIStyleData::IsLatePhase(0));
  EXPECT_TRUE(AIStyleData::CheckShouldCollectStar());
}

// Attack is the one style here whose answer depends on the phase: Risky early, Normal late. The
// value 42 belongs to no listed style and must fall back to Normal.
TEST_F(DesignRules, AvoidStyleByPlayStyleAndLatePhase) {
  struct Case {
    AIPlayStyles style;
    AIAvoidStyles early;
    AIAvoidStyles late;
  };
  const Case cases[] = {
      {AIPlayStyles::Defense, AIAvoidStyles::Defensive, AIAvoidStyles::Defensive},
      {AIPlayStyles::Attack, AIAvoidStyles::Risky, AIAvoidStyles::Normal},
      {AIPlayStyles::Normal, AIAvoidStyles::Normal, AIAvoidStyles::Normal},
      {AIPlayStyles::PlayerChallenger, AIAvoidStyles::Normal, AIAvoidStyles::Normal},
      {AIPlayStyles::Stupid, AIAvoidStyles::Risky, AIAvoidStyles::Risky},
      {static_cast<AIPlayStyles>(42), AIAvoidStyles::Normal, AIAvoidStyles::Normal},
  };
  for (const auto& c : cases) {
    AIStyleData data;
    data.AIStyle = c.style;
    EXPECT_EQ(data.CheckStayInDistanceWithEnemyTreshold(false), c.early) << static_cast<int>(c.style);
    EXPECT_EQ(data.CheckStayInDistanceWithEnemyTreshold(true), c.late) << static_cast<int>(c.style);
  }
}

// BounterHunter widens both stored ranges by half (6 to 9, 9 to 13.5), SurvivorIO ignores them for
// a fixed 10000, and the other modes, an unknown value included, return them unchanged.
TEST_F(DesignRules, EnemyRangesByMode) {
  EnemyRangeStatsData ranges;
  ranges.SetStoredRanges(6.0f, 9.0f);
  struct Case {
    Enums::GameMode mode;
    float detect;
    float lost;
  };
  const Case cases[] = {
      {Enums::GameMode::Hunt, 6.0f, 9.0f},
      {Enums::GameMode::Coop, 6.0f, 9.0f},
      {Enums::GameMode::SurvivorIO, 10000.0f, 10000.0f},
      {Enums::GameMode::BounterHunter, 9.0f, 13.5f},
      {Enums::GameMode::None, 6.0f, 9.0f},
      {static_cast<Enums::GameMode>(99), 6.0f, 9.0f},
  };
  for (const auto& c : cases) {
    GameContext::CurrentGameModeReader = [&c] { return c.mode; };
    EXPECT_FLOAT_EQ(ranges.GetEnemyTargetDetectRange(), c.detect) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(ranges.GetEnemyTargetLostRange(), c.lost) << static_cast<int>(c.mode);
  }
  ranges.SetStoredRanges(0.5f, 0.5f);
  // The mode passed as an argument wins over the reader, which still returns the last row's 99
  // here.
  EXPECT_FLOAT_EQ(ranges.GetEnemyTargetDetectRange(Enums::GameMode::SurvivorIO), 10000.0f);
}

// Level is priced by growth from its base with the fraction dropped: 10 * 1.5 * 1.5 = 22.5 gives
// 22. Heal reads its list first and then grows from the last listed price, not from its base of 7:
// purchase 3 costs 20, purchase 4 costs 20 * 2 = 40, purchase 5 costs 80.
TEST_F(DesignRules, CoopItemPrices) {
  CoopModeMarket::ItemsPriceData prices;
  prices.LevelItemData = {true, {}, 10, 1.5f};
  prices.HealItemData = {false, {5, 10, 20}, 7, 2.0f};
  const int linear[] = {10, 15, 22, 33};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(prices.GetItemPrice(Enums::CoopBoosterTypes::Level, n), linear[n]) << n;
  const int listed[] = {5, 10, 20, 20, 40, 80};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(prices.GetItemPrice(Enums::CoopBoosterTypes::Heal, n), listed[n]) << n;
  EXPECT_EQ(prices.GetItemPrice(Enums::CoopBoosterTypes::None, 3), 0);
  prices.PurchaseItem(Enums::CoopBoosterTypes::Heal);
  // A purchase of None is accepted and leaves the Heal count alone.
  prices.PurchaseItem(Enums::CoopBoosterTypes::None);
  EXPECT_EQ(prices.PurchaseCount(Enums::CoopBoosterTypes::Heal), 1);
  // A listed item without prices does not read past its list.
  CoopModeMarket::MarketItemData empty{false, {}, 12, 2.0f};
  EXPECT_EQ(CoopModeMarket::ItemsPriceData::CalculatePrice(empty, 0), 12);
  // With an empty list the base price takes the place of the last listed one: 12 * 2 * 2 = 48.
  EXPECT_EQ(CoopModeMarket::ItemsPriceData::CalculatePrice(empty, 2), 48);
}
