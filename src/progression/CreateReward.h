#pragma once
// Random box contents from the remote box tables: each box line becomes one entry (a range, rolled
// when granted); hero-token lines name a hero the player does not own when the line asks for one
// and such a hero is left, else an owned one, else they become gold.
#include <vector>

#include "common/Enums.h"
#include "common/SingleRewardContent.h"

class CreateReward {
 public:
  static SingleRewardContent RandomBox(Enums::RewardContentType contentType);
  // Owned / not owned hero ids (0 .. CharacterCount-1), shuffled.
  static std::vector<int> GetUnlockedHeroes();
  static std::vector<int> GetGainableLockedHeroes(const std::vector<int>& ids);
  static void Shuffle(std::vector<int>& list);
};
