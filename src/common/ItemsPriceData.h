#pragma once
// Co-op booster prices. A linear item multiplies its initial price once per purchase; a listed item
// uses its list and then multiplies the last listed price once per purchase beyond it.
#include <vector>

#include "common/Enums.h"

namespace CoopModeMarket {

struct MarketItemData {
  bool IsLinearPrices = false;
  std::vector<int> PricesByLevel;
  int ItemInitialValue = 0;
  float ItemPriceMultiplierAfterListCount = 1;

  GAME_JSON_RECORD(MarketItemData, IsLinearPrices, PricesByLevel, ItemInitialValue, ItemPriceMultiplierAfterListCount)
};

class ItemsPriceData {
 public:
  MarketItemData LevelItemData;
  MarketItemData HealItemData;
  MarketItemData CoinUpItemData;

  int GetItemPrice(Enums::CoopBoosterTypes boosterType, int itemPurchaseCount) const;
  static int CalculatePrice(const MarketItemData& marketItem, int itemPurchaseCount);
  // Counts a purchase of that type for the run of the app (no price depends on it).
  void PurchaseItem(Enums::CoopBoosterTypes boosterType);
  int PurchaseCount(Enums::CoopBoosterTypes boosterType) const;

  GAME_JSON_RECORD(ItemsPriceData, LevelItemData, HealItemData, CoinUpItemData)

 private:
  int _levelPurchaseCount = 0;
  int _healPurchaseCount = 0;
  int _coinPurchaseCount = 0;
};

}  // namespace CoopModeMarket
