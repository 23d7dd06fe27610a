#pragma once
// Record of the remote key "RandomlyRemoteShopData_2": the shop catalogue.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"

// A candidate item of a card slot.
struct RandomlyRewardShopData {
  Enums::RewardContentType RewardContentType = Enums::RewardContentType::Single;
  Enums::RewardType RewardType = Enums::RewardType::Gold;
  int AmountMultiply = 0;
  int MinAmount = 0;
  int MaxAmount = 0;
  int RewardID = 0;
  Enums::CostType CostType = Enums::CostType::Gold;
  int CostValue = 0;
  int WatchCount = 0;
  int BuyCount = 0;
  std::string RewardName;
  std::string ShopKey;

  GAME_JSON_RECORD(RandomlyRewardShopData, RewardContentType, RewardType, AmountMultiply, MinAmount, MaxAmount,
                   RewardID, CostType, CostValue, WatchCount, BuyCount, RewardName, ShopKey)
};

// One card slot: the candidates from which its item is drawn.
struct RandomlyRewardShopDataList {
  std::vector<RandomlyRewardShopData> RandomlyRewardData;

  int GetCandidateCount() const { return static_cast<int>(RandomlyRewardData.size()); }
  // Candidate `index`; null outside the list (an empty slot has no candidate at all).
  const RandomlyRewardShopData* GetCandidate(int index) const {
    if (index < 0 || index >= GetCandidateCount()) return nullptr;
    return &RandomlyRewardData[static_cast<size_t>(index)];
  }

  GAME_JSON_RECORD(RandomlyRewardShopDataList, RandomlyRewardData)
};

// One shop section.
struct RandomlyShopData {
  Enums::ShopContentType ShopContentType = Enums::ShopContentType::Daily;
  std::vector<RandomlyRewardShopDataList> RandomlyRewardShopDataLists;

  GAME_JSON_RECORD(RandomlyShopData, ShopContentType, RandomlyRewardShopDataLists)
};

struct RandomlyRemoteShopData {
  std::vector<::RandomlyShopData> RandomlyShopData;
  std::vector<Enums::ShopContentType> ContentTypes;
  std::vector<Enums::ShopContentType> VisibleContentTypes;

  // The first section of that type; null when none.
  const ::RandomlyShopData* FindShopData(Enums::ShopContentType type) const {
    for (auto& s : RandomlyShopData)
      if (s.ShopContentType == type) return &s;
    return nullptr;
  }

  GAME_JSON_RECORD(RandomlyRemoteShopData, RandomlyShopData, ContentTypes, VisibleContentTypes)
};
