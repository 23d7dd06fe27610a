/*
 * Checks how rewards are chosen and shown on the client: which end-of-game tier applies, what the
 * result panel rolls from it, when a chest is due and how the two panels hand over to each other.
 * The tier and roll tests put small tables into GameDataManager and work on the local bank. The
 * last test goes through the service as well, so its matches must exist there before a chest is
 * claimed. Asking whether a chest is due also moves the chest counter, which makes the order of
 * those calls part of the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "progression/ChestRewardUI.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {
using RT = Enums::RewardType;

// Makes a Box bundle from the entries, used below as the reward of one rank.
SingleRewardContent Bundle(std::vector<SingleReward> entries) {
  SingleRewardContent b;
  b.Reward = std::move(entries);
  b.RewardContentType = Enums::RewardContentType::Box;
  return b;
}

// Start is the match count from which the tier applies. The bundles are in rank order, so rank 0
// takes the first one.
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
    // The seed keeps the rolls repeatable; the checks still test ranges and do not depend on
    // particular draws.
    engine::Random::InitState(7);
    _data = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    Rewards = RewardManager::Ensure();
  }

  // Builds a pack holding nothing but the given tiers and chests. It has to be called before a
  // tier is selected or rolled.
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
// The row has no name of its own, so its count supplies one: 19 gives "Count19".
std::string CaseName(const TierCase& c) { return "Count" + std::to_string(c.Count); }

class TierChoiceTest : public RewardManagerTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierChoiceTest, TheHighestTierReachedByTheMatchCountApplies) {
  // The tiers need no bundles because only the choice between them is tested.
  SetTiers({Tier(2, {}), Tier(5, {}), Tier(20, {})});
  const EndGameRewardsData* tier = RewardManager::SelectTier(GetParam().Count);
  if (GetParam().ExpectedStart < 0) {
    EXPECT_EQ(tier, nullptr);
  } else {
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->StartGameCount, GetParam().ExpectedStart);
  }
}

// The start count is inclusive: 2 and 20 reach their tiers exactly, 1 reaches none, and 19 stays
// with the tier of 5. Above the last start the last tier goes on applying, as 400 shows.
INSTANTIATE_TEST_SUITE_P(Table, TierChoiceTest,
                         ::testing::Values(TierCase{1, -1}, TierCase{2, 2}, TierCase{7, 5}, TierCase{19, 5},
                                           TierCase{20, 20}, TierCase{400, 20}),
                         testsupport::RowName());

// Energy is what the bank holds before the roll, and BattleTokens is what may then be shown out of
// the 10 the tier offers.
struct RollCase {
  std::string Name;
  int Energy = 0;
  int BattleTokens = 0;
};

class EndGameRollTest : public RewardManagerTest, public ::testing::WithParamInterface<RollCase> {};

// One roll, what the result panel shows: trophies within the rank's range, battle tokens capped by
// the energy and costing as much energy, every entry fixed to its roll. (The service pays its own
// roll of its own tier: RewardGrantTest and RewardGrantServerTest.)
TEST_P(EndGameRollTest, TheShownRollCapsBattleTokensByTheEnergy) {
  // The tokens are fixed at 10, so the only thing that can lower them is the energy. Trophies and
  // gold have real ranges, to show that a roll settles them.
  SetTiers({Tier(0, {Bundle({{RT::Trophy, 3, 9, 0}, {RT::BattleToken, 10, 10, 0}, {RT::Gold, 10, 20, 0}})})});
  Bank().TokenBoost = GetParam().Energy;
  const RewardManager::EndGameRoll roll = Rewards->RollEndGameRewards(0, 0);
  ASSERT_TRUE(roll.TierFound);
  EXPECT_EQ(roll.Rank, 0);
  EXPECT_EQ(roll.BattleTokens, GetParam().BattleTokens);
  EXPECT_GE(roll.Trophies, 3);
  EXPECT_LE(roll.Trophies, 9);
  // The cost is a TokenBoost entry with a negative amount, so subtracting it gives a positive sum.
  // With 4 energy the entry is -4 and the sum 4, equal to the tokens shown.
  float energySpent = 0;
  for (const SingleReward& r : roll.Bundle.Reward) {
    EXPECT_EQ(r.MinAmount, r.MaxAmount) << "every entry is fixed to its roll";
    if (r.RewardType == RT::TokenBoost) energySpent -= r.MaxAmount;
    if (r.RewardType == RT::Gold) {
      EXPECT_GE(r.MaxAmount, 10);
      EXPECT_LE(r.MaxAmount, 20);
    }
  }
  EXPECT_EQ(energySpent, static_cast<float>(GetParam().BattleTokens));
}

// The result is the smaller of energy and 10: 4 energy allows 4 tokens, 30 allows the full 10, and
// none allows none.
INSTANTIATE_TEST_SUITE_P(Table, EndGameRollTest,
                         ::testing::Values(RollCase{"FourEnergy", 4, 4}, RollCase{"ThirtyEnergy", 30, 10},
                                           RollCase{"NoEnergy", 0, 0}),
                         testsupport::RowName());

TEST_F(RewardManagerTest, ARankOutsideTheTierIsLoggedAndGrantsNothing) {
  // The tier has a single rank, so 0 is the only valid index and 3 lies beyond it.
  SetTiers({Tier(0, {Bundle({{RT::Trophy, 5, 5, 0}})})});
  engine::LogCapture capture;
  const int trophies = Bank().PlayerTrophies;
  const RewardManager::EndGameRoll roll = Rewards->RollEndGameRewards(0, 3);
  EXPECT_FALSE(roll.TierFound);
  EXPECT_TRUE(roll.Bundle.Reward.empty());
  // The lookup of a single reward type gives 0 for the same rank instead of reading past the list.
  EXPECT_EQ(Rewards->GetGainEndGameRewards(RT::Trophy, 0, 3), 0);
  // Passing on the roll that found nothing must be harmless, since a result screen may do so
  // without checking TierFound.
  Rewards->GainEndGameRewards(roll, false);
  EXPECT_EQ(Bank().PlayerTrophies, trophies);
  EXPECT_TRUE(capture.Contains("rank 3 is outside the tier's 1 ranks"));
}

TEST_F(RewardManagerTest, ChestsComeAtThreeSixEightElevenThirteenHuntMatches) {
  // The gaps alternate between 3 and 2 matches: 3, 6, 8, 11, 13, 16.
  const std::vector<int> thresholds = {3, 6, 8, 11, 13, 16};
  for (size_t i = 0; i < thresholds.size(); ++i) EXPECT_EQ(RewardManager::ChestThreshold(int(i)), thresholds[i]);
  // A reference into the player's statistics, so setting Play below changes what the manager
  // reads.
  PlayerStatsSingleModeData& hunt = Hub().PlayerStatsController->GetModeData(0);
  PlayerPrefsManager::SetOpenGameEndChestCount(0);
  std::vector<bool> due;
  // A positive answer moves the counter on. At 3 the first chest is due and the threshold becomes
  // 6, so 4 and 5 give false. The first 6 gives true and moves it to 8, which is why asking again
  // at 6 gives false.
  for (int plays : {2, 3, 4, 5, 6, 6}) {
    hunt.Play = plays;
    due.push_back(Rewards->EndGameChestAvailable());
  }
  EXPECT_EQ(due, (std::vector<bool>{false, true, false, false, true, false}));
  EXPECT_EQ(PlayerPrefsManager::OpenGameEndChestCount(), 2);
}

// The chest panel's claim goes to the service; its grant opens the reward panel, whose close is
// heard once. Chest 1 is the service's first design chest, later ones its roll of the match box.
TEST_F(RewardManagerTest, AChestClaimShowsTheServicesGrantAndClosingItsPanelIsHeard) {
  // Six matches cover the first two chests, due at 3 and 6. The service counts the matches it was
  // told about.
  for (int i = 0; i < 6; ++i) {
    const std::string match = "hunt-" + std::to_string(i);
    ASSERT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
    AdvanceServiceClock(90);
    ASSERT_TRUE(Call("matchEnded", {{"matchId", match}, {"won", false}}).IsSuccess());
  }
  // The calls above went straight to the service, so the client's own count is set to match; both
  // sides have to agree that the chests are due.
  Hub().PlayerStatsController->GetModeData(0).Play = 6;
  PlayerPrefsManager::SetOpenGameEndChestCount(0);
  int closed = 0;
  auto sub = RewardManager::OnCloseRewardPanel.Subscribe([&] { ++closed; });
  std::vector<RewardManager::RewardSource> sources;
  auto granted = RewardManager::OnRewardGranted.Subscribe(
      [&](const SingleRewardContent&, RewardManager::RewardSource s, const std::string&) { sources.push_back(s); });
  for (int chest = 1; chest <= 2; ++chest) {
    SCOPED_TRACE(chest);
    // A copy for each round, because the second chest starts from the bank that the first one
    // left.
    const PlayerBankData before = Bank();
    // This call also raises the chest counter, so it has to come before the chest panel opens and
    // may run only once in each round.
    ASSERT_TRUE(Rewards->EndGameChestAvailable());
    Rewards->EndGameChestRewardPanelOpen();
    EXPECT_TRUE(Rewards->IsChestPanelOpen());
    EXPECT_TRUE(Rewards->ChestPanel()->State().ChestPictureShown);
    // The two rounds take different ways to the same claim: a direct call to the manager, then the
    // panel's button.
    if (chest == 1) {
      Rewards->ChestOpen();
    } else {
      // The panel's own claim button asks; the manager grants.
      ASSERT_TRUE(Rewards->ChestPanel()->GetParts().Claim->Click());
      EXPECT_FALSE(Rewards->ChestPanel()->GetParts().Claim->Click()) << "one press, one claim";
    }
    EXPECT_FALSE(Rewards->IsChestPanelOpen());
    ASSERT_TRUE(recordstest::PumpUntil([&] { return Rewards->PendingGrant().IsDone(); }));
    ASSERT_TRUE(Rewards->LastGrantPaid()) << Rewards->LastGrantStatus();
    EXPECT_TRUE(Rewards->IsRewardPanelOpen());
    // Adds up all gold entries, as a reward may contain more than one and the bank only shows the
    // sum.
    int gold = 0;
    for (const SingleReward& r : Rewards->ShownReward().Reward)
      if (r.RewardType == RT::Gold) gold += static_cast<int>(r.MaxAmount);
    EXPECT_EQ(Bank().PlayerGold - before.PlayerGold, gold) << "the bank holds what the panel shows";
    if (chest == 1) EXPECT_EQ(gold, 200) << "the design's first chest";
    // The grant has opened the reward panel but closed nothing yet, so the count still stands at
    // the earlier rounds.
    EXPECT_EQ(closed, chest - 1);
    EXPECT_TRUE(Rewards->Panel()->State().ChestShown) << "the chest opens on its own";
    Rewards->ClaimReward();
    EXPECT_TRUE(Rewards->IsRewardPanelOpen()) << "a tap before the tiles landed is ignored";
    // The panel accepts the claim only once NextEnabled is set, which happens after its tiles have
    // landed; waiting for it makes the next call the one that closes.
    ASSERT_TRUE(recordstest::PumpUntil([&] { return Rewards->Panel()->State().NextEnabled; }));
    Rewards->ClaimReward();
    EXPECT_FALSE(Rewards->IsRewardPanelOpen());
    EXPECT_EQ(closed, chest);
    Rewards->ClaimReward();
    EXPECT_EQ(closed, chest) << "a closed panel does not close again";
  }
  EXPECT_EQ(sources, (std::vector<RewardManager::RewardSource>{RewardManager::RewardSource::CHEST,
                                                               RewardManager::RewardSource::CHEST}));
  // Both chests are taken and six matches are played, so the next threshold has not been reached.
  EXPECT_FALSE(Rewards->EndGameChestAvailable()) << "the next chest waits for 8 hunt matches";
}

}  // namespace
