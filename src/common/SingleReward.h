#pragma once
// One reward entry: a kind, an amount range and, for hero tokens, the hero id.
#include "common/Enums.h"

struct SingleReward {
  Enums::RewardType RewardType = Enums::RewardType::Gold;
  float MinAmount = 0;
  float MaxAmount = 0;
  // Hero id of a CharacterToken entry; 0 otherwise (-1 in shop candidates: a random hero).
  int RewardID = 0;

  void SetReward(int min, int max, Enums::RewardType type, int id) {
    MinAmount = static_cast<float>(min);
    MaxAmount = static_cast<float>(max);
    RewardType = type;
    RewardID = id;
  }

  GAME_JSON_RECORD(SingleReward, RewardType, MinAmount, MaxAmount, RewardID)
};
