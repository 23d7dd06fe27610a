#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "progression/RewardManager.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {
using RT = Enums::RewardType;

SingleRewardContent Bundle(std::vector<SingleReward> entries) {
  SingleRewardContent b;
  b.Reward = std::move(entries);
  b.RewardContentType = Enums::RewardContentType::Box;
  return b;
}

EndGameRewardsData Tier(int start, std::vector<SingleRewardContent> ranks) {
  EndGameRewardsData t;
  t.StartGameCount = start;
  t.EndGameRewards = std::move(ranks);
  return t;
}

class RewardManagerTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    engine::Random::InitState(7);
    _data = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    Rewards = RewardManager::Ensure();
  }

  void SetTiers(std::vector<EndGameRewardsData> tiers, std::vector<SingleRewardContent> chests = {}) {
    ContentPack pack;
    pack.EndGameRewards = std::move(tiers);
    pack.GameChestRewards.Rewards = std::move(chests);
    _data->SetContent(std::move(pack));
  }
  PlayerBankData& Bank() { return Hub().BankDataController->BankData.Data; }

  RewardManager* Rewards = nullptr;
  GameDataManager* _data = nullptr;
};

struct TierCase {
  int Count = 0;
  int ExpectedStart = -1;  // -1: no tier reached
};
std::string CaseName(const TierCase& c) { return "Count" + std::to_string(c.Count); }

class TierChoiceTest : public RewardManagerTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierChoiceTest, TheHighestTierReachedByTheMatchCountApplies) {
  SetTiers({Tier(2, {}), Tier(5, {}), Tier(20, {})});
  const EndGameRewardsData* tier = RewardManager::SelectTier(GetParam().Count);
  if (GetParam().ExpectedStart < 0) {
    EXPECT_EQ(tier, nullptr);
  } else {
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->StartGameCount, GetParam().ExpectedStart);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TierChoiceTest,
                         ::testing::Values(TierCase{1, -1}, TierCase{2, 2}, TierCase{7, 5}, TierCase{19, 5},
                                           TierCase{20, 20}, TierCase{400, 20}),
                         testsupport::RowName());

struct RollCase {
  std::string Name;
  int Energy = 0;
  int BattleTokens = 0;
};

class EndGameRollTest : public RewardManagerTest, public ::testing::WithParamInterface<RollCase> {};

// One roll: the trophies and battle tokens shown are the ones counted and granted (the bank gains
// exactly them), battle tokens are capped by the energy and cost as much energy.
TEST_P(EndGameRollTest, WhatIsShownIsWhatIsGranted) {
  SetTiers({Tier(0, {Bundle({{RT::Trophy, 3, 9, 0}, {RT::BattleToken, 10, 10, 0}, {RT::Gold, 10, 20, 0}})})});
  Bank().TokenBoost = GetParam().Energy;
  const int trophiesBefore = Bank().PlayerTrophies;
  const int tokensBefore = Bank().BattleTokens;
  const int goldBefore = Bank().PlayerGold;
  const RewardManager::EndGameRoll roll = Rewards->RollEndGameRewards(0, 0);
  ASSERT_TRUE(roll.TierFound);
  EXPECT_EQ(roll.BattleTokens, GetParam().BattleTokens);
  EXPECT_GE(roll.Trophies, 3);
  EXPECT_LE(roll.Trophies, 9);
  int rolledGold = -1;
  for (const SingleReward& r : roll.Bundle.Reward) {
    EXPECT_EQ(r.MinAmount, r.MaxAmount) << "every entry is fixed to its roll";
    if (r.RewardType == RT::Gold) rolledGold = static_cast<int>(r.MaxAmount);
  }
  Rewards->GainEndGameRewards(roll, false);
  EXPECT_EQ(Bank().PlayerTrophies - trophiesBefore, roll.Trophies);
  EXPECT_EQ(Bank().BattleTokens - tokensBefore, GetParam().BattleTokens);
  EXPECT_EQ(Bank().TokenBoost, GetParam().Energy - GetParam().BattleTokens);
  EXPECT_EQ(Bank().PlayerGold - goldBefore, rolledGold);
  // The panel's display list shows the granted amounts too.
  ASSERT_EQ(Rewards->GainRewardValues().size(), roll.Bundle.Reward.size());
  for (size_t i = 0; i < roll.Bundle.Reward.size(); ++i)
    EXPECT_EQ(Rewards->GainRewardValues()[i], roll.Bundle.Reward[i].MaxAmount);
}

INSTANTIATE_TEST_SUITE_P(Table, EndGameRollTest,
                         ::testing::Values(RollCase{"FourEnergy", 4, 4}, RollCase{"ThirtyEnergy", 30, 10},
                                           RollCase{"NoEnergy", 0, 0}),
                         testsupport::RowName());

TEST_F(RewardManagerTest, ARankOutsideTheTierIsLoggedAndGrantsNothing) {
  SetTiers({Tier(0, {Bundle({{RT::Trophy, 5, 5, 0}})})});
  engine::LogCapture capture;
  const int trophies = Bank().PlayerTrophies;
  const RewardManager::EndGameRoll roll = Rewards->RollEndGameRewards(0, 3);
  EXPECT_FALSE(roll.TierFound);
  EXPECT_TRUE(roll.Bundle.Reward.empty());
  EXPECT_EQ(Rewards->GetGainEndGameRewards(RT::Trophy, 0, 3), 0);
  Rewards->GainEndGameRewards(roll, false);
  EXPECT_EQ(Bank().PlayerTrophies, trophies);
  EXPECT_TRUE(capture.Contains("rank 3 is outside the tier's 1 ranks"));
}

TEST_F(RewardManagerTest, ChestsComeAtThreeSixEightElevenThirteenHuntMatches) {
  const std::vector<int> thresholds = {3, 6, 8, 11, 13, 16};
  for (size_t i = 0; i < thresholds.size(); ++i) EXPECT_EQ(RewardManager::ChestThreshold(int(i)), thresholds[i]);
  PlayerStatsSingleModeData& hunt = Hub().PlayerStatsController->GetModeData(0);
  PlayerPrefsManager::SetOpenGameEndChestCount(0);
  std::vector<bool> due;
  for (int plays : {2, 3, 4, 5, 6, 6}) {
    hunt.Play = plays;
    due.push_back(Rewards->EndGameChestAvailable());
  }
  EXPECT_EQ(due, (std::vector<bool>{false, true, false, false, true, false}));
  EXPECT_EQ(PlayerPrefsManager::OpenGameEndChestCount(), 2);
}

TEST_F(RewardManagerTest, TheFirstChestIsThePredefinedOneAndClosingItsPanelIsHeard) {
  SetTiers({}, {Bundle({{RT::Gold, 77, 77, 0}})});
  Hub().PlayerStatsController->GetModeData(0).Play = 3;
  PlayerPrefsManager::SetOpenGameEndChestCount(0);
  int closed = 0;
  auto sub = RewardManager::OnCloseRewardPanel.Subscribe([&] { ++closed; });
  const int gold = Bank().PlayerGold;
  ASSERT_TRUE(Rewards->EndGameChestAvailable());
  Rewards->EndGameChestRewardPanelOpen();
  EXPECT_TRUE(Rewards->IsChestPanelOpen());
  Rewards->ChestOpen("m1:CHEST");
  EXPECT_FALSE(Rewards->IsChestPanelOpen());
  EXPECT_TRUE(Rewards->IsRewardPanelOpen());
  EXPECT_EQ(Bank().PlayerGold - gold, 77);
  EXPECT_EQ(closed, 0);
  Rewards->ClaimReward();
  EXPECT_FALSE(Rewards->IsRewardPanelOpen());
  EXPECT_EQ(closed, 1);
  Rewards->ClaimReward();
  EXPECT_EQ(closed, 1) << "a closed panel does not close again";
}

// After the first chest every chest is a fresh random match box, granted under the chest source.
TEST_F(RewardManagerTest, LaterChestsAreRandomMatchBoxes) {
  RandomlyChestData box;
  box.RewardContentType = Enums::RewardContentType::GameEndBox;
  box.RandomlyRewardData = {{RT::Gold, 40, 40, false}, {RT::Diamond, 2, 2, false}};
  RemoteConfigDataManager::Instance()->RandomlyChestRemoteData.RandomlyRewardData = {box};
  SetTiers({}, {Bundle({{RT::Gold, 77, 77, 0}})});
  Hub().PlayerStatsController->GetModeData(0).Play = 6;
  PlayerPrefsManager::SetOpenGameEndChestCount(1);
  std::vector<RewardManager::RewardSource> sources;
  auto sub = RewardManager::OnRewardGranted.Subscribe(
      [&](const SingleRewardContent&, RewardManager::RewardSource s, const std::string&) { sources.push_back(s); });
  const int gold = Bank().PlayerGold;
  const int gems = Bank().PlayerDiamond;
  ASSERT_TRUE(Rewards->EndGameChestAvailable());
  EXPECT_FALSE(Rewards->EndGameChestAvailable()) << "the next chest waits for 8 hunt matches";
  Rewards->EndGameChestRewardPanelOpen();
  Rewards->ChestOpen("m2:CHEST");
  EXPECT_EQ(Bank().PlayerGold - gold, 40);
  EXPECT_EQ(Bank().PlayerDiamond - gems, 2);
  EXPECT_EQ(Rewards->ShownReward().RewardContentType, Enums::RewardContentType::GameEndBox);
  EXPECT_EQ(sources, std::vector<RewardManager::RewardSource>{RewardManager::RewardSource::CHEST});
}

}  // namespace
