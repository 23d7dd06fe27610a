/*
 * Turns reward rules and remote tables into concrete rewards: bestiary tasks, random boxes, shop
 * cards, reward ladders and quest sets. The box and the shop check each remote line first and
 * leave out, with a log entry, what cannot be granted. Hero tokens are then matched to heroes by
 * what the player's save says is owned. Shop cards and bestiary tasks draw from streams of their
 * own, while ladder amounts and the quest count use the shared engine::Random. Integer draws
 * exclude their upper bound, which is why several calls add one to it.
 */
#include "progression/CreateReward.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/AppConstants.h"
#include "common/HeroCatalogue.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "remote/RewardLadderRoll.h"
#include "services/RemoteConfigDataManager.h"

namespace {
constexpr int CharacterCount = GromvarConstants::AppConstants::CharacterCount;

// With no save hub or no hero controller, every hero counts as not owned.
bool Owned(int id) {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->HeroProgressDataController && hub->HeroProgressDataController->IsHaveCharacter(id);
}

// A range a grant can hand out as written: finite, not negative, minimum not above maximum.
bool GrantableRange(double min, double max) {
  // The finite test also refuses NaN. A range of 5 to 5 passes and 10 to 5 fails; a negative
  // maximum fails too, as it would lie below the minimum.
  return std::isfinite(min) && std::isfinite(max) && min >= 0 && min <= max;
}

std::vector<int> HeroesInOrder(bool owned) {
  std::vector<int> ids;
  for (int id = 0; id < CharacterCount; ++id)
    if (Owned(id) == owned) ids.push_back(id);
  return ids;
}

// The shop names every hero of the catalogue (21), not only the first CharacterCount.
std::vector<int> CatalogueHeroesOwned() {
  std::vector<int> ids;
  for (int id : HeroCatalogue::Ids())
    if (Owned(id)) ids.push_back(id);
  return ids;
}

// Shuffled, so that a caller taking heroes from the front gets random ones without repeats.
std::vector<int> HeroesWhere(bool owned) {
  std::vector<int> ids = HeroesInOrder(owned);
  CreateReward::Shuffle(ids);
  return ids;
}
}  // namespace

// Created on first use and returned by reference, so successive draws advance one stream instead
// of restarting it.
engine::RandomSource& CreateReward::ShopDraws() {
  static engine::RandomSource source;
  return source;
}

engine::RandomSource& CreateReward::ListDraws() {
  static engine::RandomSource source;
  return source;
}

std::vector<BestiaryData> CreateReward::RandomBestiaryTasks(const BestiaryRandomData& rules) {
  std::vector<BestiaryData> tasks;
  // The upper count is excluded from the draw, so it must be above the lower one: 3 and 6 give 3,
  // 4 or 5 tasks, while 3 and 3 would leave nothing to draw from.
  if (rules.maxQuestCount <= rules.minQuestCount || rules.minQuestCount < 0 || rules.questStarCount <= 0) {
    engine::Debug::LogWarning("Bestiary rules draw no task ({0} to {1} tasks of {2} milestones)", rules.minQuestCount,
                              rules.maxQuestCount, rules.questStarCount);
    return tasks;
  }
  engine::RandomSource& draws = ListDraws();
  const int count = draws.Range(rules.minQuestCount, rules.maxQuestCount);
  // Kangoo is taken as the last species, and the added one lets the draw reach it. Each task draws
  // on its own, so two tasks may hunt the same species.
  constexpr int kSpecies = static_cast<int>(Enums::EnemyName::Kangoo) + 1;
  for (int t = 0; t < count; ++t) {
    BestiaryData task;
    task.EnemyType = static_cast<Enums::EnemyName>(draws.Range(0, kSpecies));
    // Kills and gift grow in step with the milestone: a huntCount of 10, a giftValue of 5 and
    // three milestones give 10, 20 and 30 kills for 5, 10 and 15 diamonds.
    for (int k = 1; k <= rules.questStarCount; ++k) {
      task.HuntCount.push_back(rules.huntCount * k);
      const auto gift = static_cast<float>(rules.giftValue * k);
      task.Rewards.push_back({Enums::RewardType::Diamond, gift, gift, 0});
    }
    tasks.push_back(std::move(task));
  }
  return tasks;
}

// Remote data may carry a number with no enumerator, so the value is compared as an integer. The
// check takes None as the lowest and PiggyWheel as the highest; a type added after PiggyWheel is
// refused until this bound moves.
bool CreateReward::IsKnownRewardType(Enums::RewardType type) {
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(Enums::RewardType::None) && v <= static_cast<int>(Enums::RewardType::PiggyWheel);
}

bool CreateReward::IsKnownContentType(Enums::RewardContentType type) {
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(Enums::RewardContentType::Single) &&
         v <= static_cast<int>(Enums::RewardContentType::GameEndBox);
}

std::vector<int> CreateReward::GetUnlockedHeroes() { return HeroesWhere(true); }

std::vector<int> CreateReward::GetLockedHeroes() { return HeroesWhere(false); }

// Keeps the listed heroes the player does not own yet, in random order.
std::vector<int> CreateReward::GetGainableLockedHeroes(const std::vector<int>& ids) {
  std::vector<int> out;
  for (int id : ids)
    if (!Owned(id)) out.push_back(id);
  Shuffle(out);
  return out;
}

// Without the remote manager the table is empty, and a box made from it has no rewards.
RandomlyChestData CreateReward::GetRandomlyChestRemoteData(Enums::RewardContentType contentType) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->RandomlyChestRemoteData.GetChestData(contentType) : RandomlyChestData{};
}

SingleRewardContent CreateReward::RandomBox(Enums::RewardContentType contentType) {
  const RandomlyChestData chest = GetRandomlyChestRemoteData(contentType);
  const std::vector<int> owned = GetUnlockedHeroes();
  const std::vector<int> gainable = GetGainableLockedHeroes(chest.GainableCharacterIDs);
  // These two positions only move forward through the shuffled lists, so token lines in one box
  // take different heroes as long as the lists last.
  size_t ownedAt = 0;
  size_t gainableAt = 0;
  SingleRewardContent box;
  box.RewardContentType = contentType;
  for (size_t i = 0; i < chest.RandomlyRewardData.size(); ++i) {
    const RandomlyRewardData& line = chest.RandomlyRewardData[i];
    if (!IsKnownRewardType(line.RewardType) || !GrantableRange(line.MinAmount, line.MaxAmount)) {
      engine::Debug::LogError(
          "RandomlyChestRemoteData: line {0} of box kind {1} (type {2}, {3} to {4}) cannot be granted; left out", i,
          static_cast<int>(contentType), static_cast<int>(line.RewardType), line.MinAmount, line.MaxAmount);
      continue;
    }
    SingleReward entry{line.RewardType, line.MinAmount, line.MaxAmount, 0};
    if (line.RewardType == Enums::RewardType::CharacterToken) {
      // An unlock line takes a gainable hero; when none is left it falls back to an owned one, as
      // a plain token line does, and to gold when those run out too. With gainable {7} and owned
      // {2, 4}, two unlock lines followed by two plain ones give hero 7, hero 2, hero 4 and then
      // 50 to 150 gold.
      if (line.UnlockHero && gainableAt < gainable.size()) {
        entry.RewardID = gainable[gainableAt++];
      } else if (ownedAt < owned.size()) {
        entry.RewardID = owned[ownedAt++];
      } else {
        entry = SingleReward{Enums::RewardType::Gold, 50, 150, 0};
      }
    }
    box.Reward.push_back(entry);
  }
  return box;
}

ShopContent CreateReward::RandomShopRewards(ShopContent shopContent) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const RandomlyShopData* section =
      remote ? remote->RandomlyRemoteShopData.FindShopData(shopContent.ContentType) : nullptr;
  std::vector<PurchaseItem> items;
  // A missing section empties the shop's list rather than keeping the items it came with.
  if (!section) {
    shopContent.PurchasedItems = std::move(items);
    return shopContent;
  }
  // The shop's own stream, so a stocked shop leaves the shared one (and a seeded match) as it was.
  engine::RandomSource& draws = ShopDraws();
  const std::vector<int> unlocked = CatalogueHeroesOwned();
  for (size_t card = 0; card < section->RandomlyRewardShopDataLists.size(); ++card) {
    // Only candidates a card can hand out take part in the draw.
    std::vector<const RandomlyRewardShopData*> candidates;
    // The candidates are pointers into this list, so the remote section must not change while a
    // card is being drawn.
    const std::vector<RandomlyRewardShopData>& listed = section->RandomlyRewardShopDataLists[card].RandomlyRewardData;
    for (size_t c = 0; c < listed.size(); ++c) {
      const RandomlyRewardShopData& candidate = listed[c];
      if (!IsKnownRewardType(candidate.RewardType) || !IsKnownContentType(candidate.RewardContentType) ||
          !GrantableRange(candidate.MinAmount, candidate.MaxAmount) || candidate.AmountMultiply < 0 ||
          candidate.CostValue < 0) {
        engine::Debug::LogError(
            "RandomlyRemoteShopData_2: candidate {0} of card {1} in shop section {2} cannot be sold (type {3}, "
            "content {4}, {5} to {6} x {7}, cost {8}); left out",
            c, card, static_cast<int>(shopContent.ContentType), static_cast<int>(candidate.RewardType),
            static_cast<int>(candidate.RewardContentType), candidate.MinAmount, candidate.MaxAmount,
            candidate.AmountMultiply, candidate.CostValue);
        continue;
      }
      candidates.push_back(&candidate);
    }
    // An index drawn from an empty list would be out of bounds, so the card is dropped and the
    // next one is tried.
    if (candidates.empty()) {
      engine::Debug::LogError("RandomlyRemoteShopData_2: card {0} of shop section {1} has no candidate; no card", card,
                              static_cast<int>(shopContent.ContentType));
      continue;
    }
    const RandomlyRewardShopData& pick =
        *candidates[static_cast<size_t>(draws.Range(0, static_cast<int>(candidates.size())))];
    PurchaseItem item;
    item.Reward.RewardContentType = pick.RewardContentType;
    item.WatchCount = pick.WatchCount;
    item.BuyCount = pick.BuyCount;
    item.CostType = pick.CostType;
    item.CostValue = static_cast<float>(pick.CostValue);
    item.Key = pick.ShopKey;
    if (pick.RewardContentType > Enums::RewardContentType::Box) item.Reward.Name = pick.RewardName;
    // The roll is widened to 64 bits before the multiplication, so the product does not overflow
    // an int. A range of 2 to 4 with a multiplier of 50 gives 100, 150 or 200.
    const int64_t amount = static_cast<int64_t>(draws.Range(pick.MinAmount, pick.MaxAmount + 1)) * pick.AmountMultiply;
    int heroId = 0;
    if (pick.RewardType == Enums::RewardType::CharacterToken) {
      heroId = pick.RewardID;
      // Only -1 asks for a drawn hero; another id is used as written. A card with a cost draws
      // from the whole catalogue, owned or not, and a free one only from the owned heroes.
      if (heroId == -1) {
        if (pick.CostValue != 0) {
          const std::vector<int>& heroes = HeroCatalogue::Ids();
          heroId = heroes[static_cast<size_t>(draws.Range(0, static_cast<int>(heroes.size())))];
        } else if (!unlocked.empty()) {
          heroId = unlocked[static_cast<size_t>(draws.Range(0, static_cast<int>(unlocked.size())))];
        } else {
          // A free card never unlocks a hero; without an owned hero it has none to name.
          engine::Debug::LogWarning("Shop section {0}: a free hero-token card and no owned hero; no card",
                                    static_cast<int>(shopContent.ContentType));
          continue;
        }
      }
    }
    // The amount is settled now, with minimum and maximum equal, so no range is left to roll
    // later.
    const float a = static_cast<float>(amount);
    item.Reward.Reward = {SingleReward{pick.RewardType, a, a, heroId}};
    items.push_back(std::move(item));
  }
  shopContent.PurchasedItems = std::move(items);
  return shopContent;
}

namespace {
// A multiple of `step` from lowest to highest, both included.
int Roll(int lowest, int highest, int step) { return step * engine::Random::Range(lowest / step, highest / step + 1); }
}  // namespace

RewardPath CreateReward::RandomRewardLadder(RewardPath rewardPath) {
  std::vector<int> unlocked;
  bool heroesRead = false;
  for (SingleRewardContent& tier : rewardPath.PathRewards) {
    // Only the first reward of a Single tier is rolled; boxes, bundles and empty tiers pass
    // through unchanged.
    if (tier.RewardContentType != Enums::RewardContentType::Single || tier.Reward.empty()) continue;
    SingleReward& first = tier.Reward.front();
    switch (first.RewardType) {
      case Enums::RewardType::Gold:
        // Roll counts in whole steps: a lowest of 100, a highest of 300 and a step of 50 draw 2 to
        // 6 and give 100, 150, 200, 250 or 300. Minimum and maximum are rolled separately, each
        // from its own bounds.
        first.SetReward(
            Roll(RewardLadderRoll::Gold.MinLowest, RewardLadderRoll::Gold.MinHighest, RewardLadderRoll::Gold.Step),
            Roll(RewardLadderRoll::Gold.MaxLowest, RewardLadderRoll::Gold.MaxHighest, RewardLadderRoll::Gold.Step),
            first.RewardType, 0);
        break;
      case Enums::RewardType::Diamond:
        first.SetReward(Roll(RewardLadderRoll::Diamond.MinLowest, RewardLadderRoll::Diamond.MinHighest,
                             RewardLadderRoll::Diamond.Step),
                        Roll(RewardLadderRoll::Diamond.MaxLowest, RewardLadderRoll::Diamond.MaxHighest,
                             RewardLadderRoll::Diamond.Step),
                        first.RewardType, 0);
        break;
      case Enums::RewardType::CharacterToken:
        // The owned heroes are read and shuffled at the first token tier only. Later token tiers
        // reuse the list and its front, so one ladder names a single hero throughout.
        if (!heroesRead) {
          unlocked = GetUnlockedHeroes();
          heroesRead = true;
        }
        if (unlocked.empty()) {
          // Tokens of a hero not owned would unlock it: the tier pays gold instead.
          engine::Debug::LogWarning("Reward ladder: a hero-token step and no owned hero; the step gives gold");
          first.SetReward(RewardLadderRoll::NoHeroGoldMin, RewardLadderRoll::NoHeroGoldMax, Enums::RewardType::Gold, 0);
        } else {
          first.SetReward(RewardLadderRoll::HeroTokensMin, RewardLadderRoll::HeroTokensMax,
                          Enums::RewardType::CharacterToken, unlocked.front());
        }
        break;
      // Other reward types keep the amounts the path came with.
      default:
        break;
    }
  }
  return rewardPath;
}

// The pool is shuffled in place, so the caller's randomQuestData comes back reordered. The result
// is questsData with its quests replaced.
QuestsData CreateReward::RandomQuestRewards(QuestsData questsData, QuestsData& randomQuestData) {
  // Gives 3 or 4, as the upper bound is excluded.
  const int count = engine::Random::Range(3, 5);
  Shuffle(randomQuestData.QuestInfos);
  // Limits the copy to what the pool holds: a draw of 4 from a pool of 2 gives 2 quests instead of
  // reading past the end.
  const size_t take = std::min(static_cast<size_t>(count), randomQuestData.QuestInfos.size());
  if (take < static_cast<size_t>(count))
    engine::Debug::LogWarning("Random quests: {0} drawn but the pool holds {1}; the set has {1}", count,
                              randomQuestData.QuestInfos.size());
  // Taking the front of the shuffled pool picks each entry at most once.
  questsData.QuestInfos.assign(randomQuestData.QuestInfos.begin(),
                               randomQuestData.QuestInfos.begin() + static_cast<std::ptrdiff_t>(take));
  return questsData;
}
