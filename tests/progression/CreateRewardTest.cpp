/*
 * Checks how configured tables turn into concrete rewards: random boxes, shop cards, ladder steps
 * and quests. A test sets the owned heroes and writes a table into the remote configuration, then
 * calls CreateReward, which reads both. Random results are checked by repeating the call and
 * collecting what appears in sets, or by bounds when the exact value is free. Shop cards draw on a
 * stream of their own, so seeding the shared stream does not fix their outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/AppConstants.h"
#include "common/HeroCatalogue.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "progression/CreateReward.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {
using RT = Enums::RewardType;
using CT = Enums::RewardContentType;

class CreateRewardTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
    // records that did not load.
    ASSERT_TRUE(StartUpToRecordsLoaded());
    // Seeded last, so draws made during start-up cannot shift the shared stream the tests begin
    // with.
    engine::Random::InitState(3);
  }
  RemoteConfigDataManager& Remote() { return *RemoteConfigDataManager::Instance(); }
  // The player owns exactly these heroes.
  void Own(const std::vector<int>& ids) {
    // A reference to the live list, so the edit takes effect at once. Ids are stored as decimal
    // text here, while the reward code and the tests use integers.
    std::vector<HeroProgress>& list = Hub().HeroProgressDataController->GetPlayerCharacterDatas();
    list.clear();
    for (int id : ids) list.push_back(HeroProgress{std::to_string(id), 1, 0});
  }
  // Installs a single box table in place of the whole list, so asking for another kind afterwards
  // meets a missing table.
  void SetBox(CT type, std::vector<RandomlyRewardData> lines, std::vector<int> gainable) {
    RandomlyChestData chest;
    chest.RewardContentType = type;
    chest.RandomlyRewardData = std::move(lines);
    chest.GainableCharacterIDs = std::move(gainable);
    Remote().RandomlyChestRemoteData.RandomlyRewardData = {chest};
  }
  // Each inner list holds the candidates for one card, and one of them becomes the card. The
  // section is Daily, which is also what a default ShopContent asks for, as the tests that pass
  // one do get cards.
  void SetShop(std::vector<std::vector<RandomlyRewardShopData>> cards) {
    RandomlyShopData section;
    section.ShopContentType = Enums::ShopContentType::Daily;
    for (auto& c : cards) section.RandomlyRewardShopDataLists.push_back(RandomlyRewardShopDataList{c});
    Remote().RandomlyRemoteShopData.RandomlyShopData = {section};
  }
};

// Two "new hero" lines, one unowned hero gainable: the first line gets it, the second an owned hero;
// with nothing owned either, the second line becomes gold.
struct BoxCase {
  std::string Name;
  std::vector<int> Owned;
  std::vector<int> Gainable;
  int FirstHero;   // -1: gold
  int SecondHero;  // -1: gold, -2: any owned hero
};

class RandomBoxTest : public CreateRewardTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RandomBoxTest, HeroLinesNameEachHeroAtMostOnce) {
  const BoxCase& c = GetParam();
  Own(c.Owned);
  SetBox(CT::BigBox, {{RT::CharacterToken, 2, 6, true}, {RT::CharacterToken, 2, 6, true}, {RT::Gold, 10, 30, false}},
         c.Gainable);
  const SingleRewardContent box = CreateReward::RandomBox(CT::BigBox);
  EXPECT_EQ(box.RewardContentType, CT::BigBox);
  EXPECT_TRUE(box.Name.empty());
  ASSERT_EQ(box.Reward.size(), 3u);
  // A hero line that falls back to gold also drops its own 2 to 6 range and takes 50 to 150. With
  // -2 the pick among owned heroes is random, so membership is checked instead of an exact id.
  auto check = [&](const SingleReward& e, int expected) {
    if (expected == -1) {
      EXPECT_EQ(e.RewardType, RT::Gold);
      EXPECT_EQ(e.MinAmount, 50);
      EXPECT_EQ(e.MaxAmount, 150);
    } else {
      EXPECT_EQ(e.RewardType, RT::CharacterToken);
      EXPECT_EQ(e.MinAmount, 2);
      EXPECT_EQ(e.MaxAmount, 6);
      if (expected == -2)
        EXPECT_NE(std::find(c.Owned.begin(), c.Owned.end(), e.RewardID), c.Owned.end()) << e.RewardID;
      else
        EXPECT_EQ(e.RewardID, expected);
    }
  };
  check(box.Reward[0], c.FirstHero);
  check(box.Reward[1], c.SecondHero);
  EXPECT_EQ(box.Reward[2].RewardType, RT::Gold);
  EXPECT_EQ(box.Reward[2].MaxAmount, 30) << "other lines keep their range";
  // Gold entries name no hero, so the ids are compared just when both lines are still tokens.
  if (box.Reward[0].RewardType == RT::CharacterToken && box.Reward[1].RewardType == RT::CharacterToken)
    EXPECT_NE(box.Reward[0].RewardID, box.Reward[1].RewardID);
}

// In the first row hero 1 is gainable but already owned, which leaves 7 as the sole new hero. In
// the last row 7 is owned, so the first line falls back to it as an owned hero; it is then used up
// and the second line turns to gold.
INSTANTIATE_TEST_SUITE_P(Table, RandomBoxTest,
                         ::testing::Values(BoxCase{"OneGainableThenOwned", {0, 1}, {7, 1}, 7, -2},
                                           BoxCase{"OwnedUsedUp", {0}, {7}, 7, 0},
                                           BoxCase{"NothingLeft", {}, {7}, 7, -1},
                                           BoxCase{"GainableAlreadyOwned", {7}, {7}, 7, -1}),
                         testsupport::RowName());

TEST_F(CreateRewardTest, BadBoxLinesAreLoggedAndLeftOutAndAMissingBoxIsEmpty) {
  Own({0});
  // Three ways to be invalid: an unknown type, a negative minimum and a minimum above the maximum
  // (9 over 3). The Key line is the valid one that must survive.
  SetBox(CT::MegaBox,
         {{static_cast<RT>(77), 1, 2, false},
          {RT::Gold, -5, 10, false},
          {RT::Diamond, 9, 3, false},
          {RT::Key, 1, 1, false}},
         {});
  // Capture has to start before the call whose messages are checked.
  engine::LogCapture log;
  const SingleRewardContent box = CreateReward::RandomBox(CT::MegaBox);
  ASSERT_EQ(box.Reward.size(), 1u);
  EXPECT_EQ(box.Reward[0].RewardType, RT::Key);
  // The number in the message is the position in the configured table, not in the shortened
  // result.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "line 0 of box kind 4 (type 77"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "line 2 of box kind 4"));
  EXPECT_TRUE(CreateReward::RandomBox(CT::RegularBox).Reward.empty());
}

TEST_F(CreateRewardTest, ShuffleSwapsFromTheLastElementDownAndKeepsEveryElement) {
  std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 20; ++i) {
    std::vector<int> copy = list;
    CreateReward::Shuffle(copy);
    std::vector<int> sorted = copy;
    std::sort(sorted.begin(), sorted.end());
    // Sorting the copy back to the original shows that nothing was lost or doubled.
    EXPECT_EQ(sorted, list);
    orders.insert(copy);
  }
  // Eight elements have 40320 orders, so 20 shuffles should rarely repeat; asking for more than 10
  // leaves ample room.
  EXPECT_GT(orders.size(), 10u) << "each shuffle deals its own order";
  // The same shared seed deals the same order.
  engine::Random::InitState(99);
  std::vector<int> a = list;
  CreateReward::Shuffle(a);
  engine::Random::InitState(99);
  std::vector<int> b = list;
  CreateReward::Shuffle(b);
  EXPECT_EQ(a, b);
}

TEST_F(CreateRewardTest, HeroListsSplitTheHeroesByOwnership) {
  Own({0, 3, 16});
  std::vector<int> owned = CreateReward::GetUnlockedHeroes();
  std::vector<int> locked = CreateReward::GetLockedHeroes();
  // Sorted first because the order of the returned ids is not part of what is tested.
  std::sort(owned.begin(), owned.end());
  EXPECT_EQ(owned, (std::vector<int>{0, 3, 16}));
  // 17 heroes less the 3 owned. This list stops at 17, unlike the paid shop card below, which
  // draws on the catalogue of 21.
  EXPECT_EQ(locked.size(), 14u);
  EXPECT_EQ(std::count(locked.begin(), locked.end(), 3), 0);
  // Hero 3 is owned and drops out, leaving 5 and 9.
  std::vector<int> gainable = CreateReward::GetGainableLockedHeroes({3, 5, 9});
  std::sort(gainable.begin(), gainable.end());
  EXPECT_EQ(gainable, (std::vector<int>{5, 9}));
  // An empty list means no hero is gainable; it does not stand for every locked hero.
  EXPECT_TRUE(CreateReward::GetGainableLockedHeroes({}).empty());
}

// Builds a single-reward shop candidate priced in diamonds. For hero tokens an id of -1 asks for a
// random hero, and a cost of 0 makes the card free, which changes who may be picked.
RandomlyRewardShopData Candidate(RT type, int multiply, int min, int max, int id = 0, int cost = 0) {
  RandomlyRewardShopData c;
  c.RewardContentType = CT::Single;
  c.RewardType = type;
  c.AmountMultiply = multiply;
  c.MinAmount = min;
  c.MaxAmount = max;
  c.RewardID = id;
  c.CostType = Enums::CostType::Diamond;
  c.CostValue = cost;
  c.ShopKey = "card";
  return c;
}

TEST_F(CreateRewardTest, AShopCardAmountIsARangeStepTimesItsMultiplierWithBothEndsReached) {
  SetShop({{Candidate(RT::Gold, 10, 1, 3, 0, 25)}});
  std::set<float> seen;
  // The shop's stream is not seeded here, so the loop must be long enough to meet every step. With
  // three equally likely steps, 60 draws miss one less than once in a billion runs.
  for (int i = 0; i < 60; ++i) {
    ShopContent shop;
    shop = CreateReward::RandomShopRewards(shop);
    ASSERT_EQ(shop.PurchasedItems.size(), 1u);
    const PurchaseItem& item = shop.PurchasedItems[0];
    ASSERT_EQ(item.Reward.Reward.size(), 1u);
    // The amount is settled when the card is stocked, so both ends of its range are the same
    // number.
    EXPECT_EQ(item.Reward.Reward[0].MinAmount, item.Reward.Reward[0].MaxAmount);
    EXPECT_EQ(item.CostValue, 25);
    EXPECT_EQ(item.Key, "card");
    EXPECT_TRUE(item.Reward.Name.empty());
    seen.insert(item.Reward.Reward[0].MaxAmount);
  }
  // The range is drawn first and multiplied afterwards: 1, 2 or 3 times 10. Values between, such
  // as 15, must not occur.
  EXPECT_EQ(seen, (std::set<float>{10, 20, 30}));
}

// A random-hero card: free ones name an owned hero, paid ones any hero of the catalogue (21).
TEST_F(CreateRewardTest, ARandomHeroCardNamesAnOwnedHeroWhenFreeAndAnyHeroWhenPaid) {
  Own({2, 4});
  // The two cards differ in cost alone, so any difference in the heroes offered comes from the
  // price.
  SetShop({{Candidate(RT::CharacterToken, 1, 5, 6, -1, 0)}, {Candidate(RT::CharacterToken, 1, 5, 6, -1, 100)}});
  std::set<int> free, paid;
  for (int i = 0; i < 200; ++i) {
    ShopContent shop = CreateReward::RandomShopRewards(ShopContent{});
    ASSERT_EQ(shop.PurchasedItems.size(), 2u);
    free.insert(shop.PurchasedItems[0].Reward.Reward[0].RewardID);
    paid.insert(shop.PurchasedItems[1].Reward.Reward[0].RewardID);
  }
  EXPECT_EQ(free, (std::set<int>{2, 4}));
  EXPECT_GT(paid.size(), 10u);
  EXPECT_GE(*paid.begin(), 0);
  // Takes the last catalogue id as the highest, which relies on the ids being in ascending order.
  EXPECT_LE(*paid.rbegin(), HeroCatalogue::Ids().back());
  EXPECT_GE(*paid.rbegin(), GromvarConstants::AppConstants::CharacterCount) << "the heroes past 17 are offered too";
  // Lying between the bounds does not prove that an id exists, so each one is looked up.
  for (int id : paid) EXPECT_TRUE(HeroCatalogue::Has(id)) << id;
  // Without an owned hero a free random-hero card is dropped, never a crash.
  Own({});
  engine::LogCapture log;
  // The free card is the one dropped; the paid card needs no owned hero and remains.
  EXPECT_EQ(CreateReward::RandomShopRewards(ShopContent{}).PurchasedItems.size(), 1u);
  EXPECT_TRUE(log.Contains("free hero-token card and no owned hero"));
}

// Stocking the shop draws on its own stream: the shared one, which a seeded match plays on, deals
// the same numbers afterwards as it would have without the shop.
TEST_F(CreateRewardTest, StockingTheShopLeavesTheSharedStreamAsItWas) {
  Own({2, 4});
  // The cards cover the different draws: choosing between candidates, an amount, an owned hero and
  // any hero.
  SetShop({{Candidate(RT::Gold, 10, 1, 9), Candidate(RT::Diamond, 1, 1, 5)},
           {Candidate(RT::CharacterToken, 1, 5, 6, -1, 0)},
           {Candidate(RT::CharacterToken, 1, 5, 6, -1, 100)}});
  engine::Random::InitState(1234);
  std::vector<int> untouched;
  // These eight numbers are the reference. The range is so wide that matching them by chance is
  // practically impossible.
  for (int i = 0; i < 8; ++i) untouched.push_back(engine::Random::Range(0, 1 << 30));
  // Back to the same starting point, so a single shared draw made while stocking would shift the
  // second series.
  engine::Random::InitState(1234);
  std::set<float> amounts;
  for (int i = 0; i < 20; ++i) {
    ShopContent shop = CreateReward::RandomShopRewards(ShopContent{});
    ASSERT_EQ(shop.PurchasedItems.size(), 3u);
    amounts.insert(shop.PurchasedItems[0].Reward.Reward[0].MaxAmount);
  }
  EXPECT_GT(amounts.size(), 1u) << "the shop's own stream still deals different cards";
  std::vector<int> after;
  for (int i = 0; i < 8; ++i) after.push_back(engine::Random::Range(0, 1 << 30));
  EXPECT_EQ(after, untouched);
}

TEST_F(CreateRewardTest, BadShopCandidatesAreLoggedAndACardWithoutCandidatesIsLeftOut) {
  // Card 0 has an unknown type, then a negative multiplier, then a valid candidate. Card 1 is
  // empty, and the sole candidate of card 2 has its minimum above its maximum, so one card is
  // left.
  SetShop({{Candidate(static_cast<RT>(50), 1, 1, 2), Candidate(RT::Gold, -3, 1, 2), Candidate(RT::Diamond, 2, 4, 4)},
           {},
           {Candidate(RT::Gold, 1, 5, 1)}});
  engine::LogCapture log;
  ShopContent shop = CreateReward::RandomShopRewards(ShopContent{});
  ASSERT_EQ(shop.PurchasedItems.size(), 1u);
  EXPECT_EQ(shop.PurchasedItems[0].Reward.Reward[0].RewardType, RT::Diamond);
  // The fixed step 4 times the multiplier 2.
  EXPECT_EQ(shop.PurchasedItems[0].Reward.Reward[0].MaxAmount, 8);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "candidate 0 of card 0"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "candidate 1 of card 0"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "card 1 of shop section 0 has no candidate"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "candidate 0 of card 2"));
  // A section the table does not have gets no cards.
  ShopContent weekly;
  weekly.ContentType = Enums::ShopContentType::Weekly;
  EXPECT_TRUE(CreateReward::RandomShopRewards(weekly).PurchasedItems.empty());
}

TEST_F(CreateRewardTest, ABoxCardKeepsItsNameAndContentType) {
  RandomlyRewardShopData box = Candidate(RT::Gold, 1, 1, 1);
  box.RewardContentType = CT::MegaBox;
  // Candidate leaves the name unset, so it is given here to show that it reaches the reward.
  box.RewardName = "MEGA_BOX";
  SetShop({{box}});
  ShopContent shop = CreateReward::RandomShopRewards(ShopContent{});
  ASSERT_EQ(shop.PurchasedItems.size(), 1u);
  EXPECT_EQ(shop.PurchasedItems[0].Reward.RewardContentType, CT::MegaBox);
  EXPECT_EQ(shop.PurchasedItems[0].Reward.Name, "MEGA_BOX");
}

TEST_F(CreateRewardTest, LadderStepsGetRangesByTheirFirstEntryAndBoxesStayAsConfigured) {
  Own({6});
  RewardPath path;
  auto tier = [](CT type, std::vector<SingleReward> r) { return SingleRewardContent{std::move(r), "", type}; };
  // The first step has two gold entries to show that the second is left alone. The box step also
  // starts with gold, so it would be rewritten if the type of its entry alone decided.
  path.PathRewards = {tier(CT::Single, {{RT::Gold, 1, 1, 0}, {RT::Gold, 1, 1, 0}}),
                      tier(CT::Single, {{RT::Diamond, 1, 1, 0}}), tier(CT::Single, {{RT::CharacterToken, 1, 1, 3}}),
                      tier(CT::RegularBox, {{RT::Gold, 1, 1, 0}}), tier(CT::Single, {{RT::Key, 2, 4, 0}})};
  for (int round = 0; round < 30; ++round) {
    RewardPath out = CreateReward::RandomRewardLadder(path);
    const SingleReward& gold = out.PathRewards[0].Reward[0];
    // Both ends are drawn separately in steps of 5: the minimum from 50 to 70 and the maximum from
    // 150 to 245, so the range can never turn over.
    EXPECT_GE(gold.MinAmount, 50);
    EXPECT_LE(gold.MinAmount, 70);
    EXPECT_GE(gold.MaxAmount, 150);
    EXPECT_LE(gold.MaxAmount, 245);
    EXPECT_EQ(static_cast<int>(gold.MinAmount) % 5, 0);
    EXPECT_EQ(static_cast<int>(gold.MaxAmount) % 5, 0);
    EXPECT_EQ(out.PathRewards[0].Reward[1].MaxAmount, 1) << "only the first entry changes";
    const SingleReward& gems = out.PathRewards[1].Reward[0];
    EXPECT_TRUE(gems.MinAmount == 15 || gems.MinAmount == 20 || gems.MinAmount == 25) << gems.MinAmount;
    EXPECT_TRUE(gems.MaxAmount == 35 || gems.MaxAmount == 40 || gems.MaxAmount == 45) << gems.MaxAmount;
    const SingleReward& tokens = out.PathRewards[2].Reward[0];
    EXPECT_EQ(tokens.MinAmount, 5);
    EXPECT_EQ(tokens.MaxAmount, 15);
    // The configured hero 3 is not owned, so the step switches to hero 6, the one the player has.
    EXPECT_EQ(tokens.RewardID, 6);
    EXPECT_EQ(out.PathRewards[3].Reward[0].MaxAmount, 1);
    // Key has no range rule, so its configured 2 to 4 stays even though the step is a single
    // reward.
    EXPECT_EQ(out.PathRewards[4].Reward[0].MaxAmount, 4);
  }
  // No owned hero: the token step pays gold rather than unlock a hero.
  Own({});
  RewardPath out = CreateReward::RandomRewardLadder(path);
  EXPECT_EQ(out.PathRewards[2].Reward[0].RewardType, RT::Gold);
}

TEST_F(CreateRewardTest, RandomQuestsDrawThreeOrFourFromTheShuffledPool) {
  QuestsData pool;
  for (int i = 0; i < 8; ++i) {
    QuestInfo q;
    q.DescriptionKey = "Q" + std::to_string(i);
    pool.QuestInfos.push_back(q);
  }
  std::set<size_t> counts;
  std::set<std::string> firsts;
  for (int i = 0; i < 40; ++i) {
    // The pool itself is shuffled in place and its first quests are copied out. That is why the
    // result is compared with the pool after the call, and why each round starts from the order
    // the last one left.
    QuestsData out = CreateReward::RandomQuestRewards(QuestsData{}, pool);
    counts.insert(out.QuestInfos.size());
    for (size_t q = 0; q < out.QuestInfos.size(); ++q)
      EXPECT_EQ(out.QuestInfos[q].DescriptionKey, pool.QuestInfos[q].DescriptionKey) << "the pool's first quests";
    firsts.insert(out.QuestInfos[0].DescriptionKey);
  }
  // Both sizes must turn up within the 40 rounds, and no other.
  EXPECT_EQ(counts, (std::set<size_t>{3, 4}));
  // Without the shuffle, Q0 would come first in each round and this set would hold one name.
  EXPECT_GT(firsts.size(), 3u);
  QuestsData small;
  small.QuestInfos.resize(2);
  // A pool smaller than the draw is handed out whole, 2 quests here, without reading past its end.
  EXPECT_EQ(CreateReward::RandomQuestRewards(QuestsData{}, small).QuestInfos.size(), 2u);
}

}  // namespace
