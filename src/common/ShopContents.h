#pragma once
// The shop catalogue: sections and their items. Also the item directory of offers and wheels.
#include <string>
#include <vector>

#include "common/SingleRewardContent.h"

struct PurchaseItem {
  SingleRewardContent Reward;
  std::string Key;      // the item's key in buy records, offers and lookups
  float CostValue = 0;  // 0 = free
  Enums::CostType CostType = Enums::CostType::Gold;
  int BuyCount = 0;    // -1 = unlimited
  int WatchCount = 0;  // rewarded videos per claim

  // Which fields the authoring tool shows.
  bool IsConditionalFieldVisible() const { return Reward.RewardContentType != Enums::RewardContentType::Single; }
  bool IsConditionalFieldVisibleIAP() const { return CostType == Enums::CostType::IAP; }

  GAME_JSON_RECORD(PurchaseItem, Reward, Key, CostValue, CostType, BuyCount, WatchCount)
};

struct ShopContent {
  std::vector<PurchaseItem> PurchasedItems;
  Enums::ShopContentType ContentType = Enums::ShopContentType::Daily;

  GAME_JSON_RECORD(ShopContent, PurchasedItems, ContentType)
};

struct ShopContents {
  std::vector<ShopContent> ShopContentList;

  // The JSON text of the list, as pasted into remote configuration; also put on the clipboard.
  std::string CopyShopContentJSON() const;

  GAME_JSON_RECORD(ShopContents, ShopContentList)
};
