#pragma once
// Concrete rewards from the remote candidate tables: random box contents (ranges, rolled when
// granted), the cards of a randomly stocked shop section, the amounts of the free-rewards ladder,
// the random quest set, and shuffled lists of owned and unowned heroes. Hero-token box lines name a
// hero the player does not own when the line asks for one and such a hero is left, else an owned
// one, else they become gold. Lines and candidates that cannot be granted (unknown kinds, negative
// or reversed amounts) are logged and left out.
#include <vector>

#include "common/Enums.h"
#include "common/QuestsData.h"
#include "common/ShopContents.h"
#include "common/SingleRewardContent.h"
#include "platform/engine/Random.h"
#include "remote/BestiaryRewardData.h"
#include "remote/RandomlyChestRemoteData.h"
#include "remote/RewardPath.h"

class CreateReward {
 public:
  static SingleRewardContent RandomBox(Enums::RewardContentType contentType);
  // The same section with a new list of cards drawn from its candidates, on `ShopDraws`.
  static ShopContent RandomShopRewards(ShopContent shopContent);
  // The stream of the shop's draws: never the shared one, which seeded matches play on.
  static engine::RandomSource& ShopDraws();
  // A daily or weekly bestiary list drawn by its rules on `ListDraws`: minQuestCount to
  // maxQuestCount - 1 tasks of any species (repeats allowed), milestone k (from 1) at huntCount x k
  // kills for giftValue x k diamonds.
  static std::vector<BestiaryData> RandomBestiaryTasks(const BestiaryRandomData& rules);
  // The stream of the timed lists' draws, apart from the one seeded matches play on.
  static engine::RandomSource& ListDraws();
  // The first entry of every Single tier gets a fresh range by its type.
  static RewardPath RandomRewardLadder(RewardPath rewardPath);
  // A new list of 3 or 4 quests from `randomQuestData` (the design pool, shuffled in place).
  static QuestsData RandomQuestRewards(QuestsData questsData, QuestsData& randomQuestData);
  // The first box table of that kind; an empty one when none.
  static RandomlyChestData GetRandomlyChestRemoteData(Enums::RewardContentType contentType);
  // Owned / not owned hero ids (0 .. CharacterCount-1), shuffled.
  static std::vector<int> GetUnlockedHeroes();
  static std::vector<int> GetLockedHeroes();
  static std::vector<int> GetGainableLockedHeroes(const std::vector<int>& ids);

  // Swaps from the last element down, with a generator of its own seeded from the shared one (a
  // fixed seed would deal every list of one length in the same order).
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    engine::RandomSource generator(engine::Random::Shared().NextU64());
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = generator.Range(0, n);
      --n;
      std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }

  static bool IsKnownRewardType(Enums::RewardType type);
  static bool IsKnownContentType(Enums::RewardContentType type);
};
