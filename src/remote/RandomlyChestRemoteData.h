#pragma once
// Record of the remote key "RandomlyChestRemoteData": the contents of the reward boxes.
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"

// One line of a box.
struct RandomlyRewardData {
  Enums::RewardType RewardType = Enums::RewardType::Gold;
  float MinAmount = 0;
  float MaxAmount = 0;
  bool UnlockHero = false;

  GAME_JSON_RECORD(RandomlyRewardData, RewardType, MinAmount, MaxAmount, UnlockHero)
};

// One box kind.
struct RandomlyChestData {
  Enums::RewardContentType RewardContentType = Enums::RewardContentType::Single;
  std::vector<::RandomlyRewardData> RandomlyRewardData;
  std::vector<int> GainableCharacterIDs;

  GAME_JSON_RECORD(RandomlyChestData, RewardContentType, RandomlyRewardData, GainableCharacterIDs)
};

struct RandomlyChestRemoteData {
  std::vector<RandomlyChestData> RandomlyRewardData;

  // The first entry of the box kind; an empty entry when none.
  RandomlyChestData GetChestData(Enums::RewardContentType type) const {
    for (auto& c : RandomlyRewardData)
      if (c.RewardContentType == type) return c;
    return {};
  }

  GAME_JSON_RECORD(RandomlyChestRemoteData, RandomlyRewardData)
};
