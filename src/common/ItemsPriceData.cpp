/*
 * Prices the three co-op boosters and counts their purchases. GetItemPrice picks the booster's
 * item data and works from the count its caller passes in, not from the counters that PurchaseItem
 * raises and PurchaseCount reads. Other booster types cost 0 and are not counted.
 */
#include "common/ItemsPriceData.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"

namespace CoopModeMarket {

int ItemsPriceData::GetItemPrice(Enums::CoopBoosterTypes boosterType, int itemPurchaseCount) const {
  switch (boosterType) {
    case Enums::CoopBoosterTypes::Level:
      return CalculatePrice(LevelItemData, itemPurchaseCount);
    case Enums::CoopBoosterTypes::Heal:
      return CalculatePrice(HealItemData, itemPurchaseCount);
    case Enums::CoopBoosterTypes::Coin:
      return CalculatePrice(CoinUpItemData, itemPurchaseCount);
    default:
      return 0;
  }
}

// Linear items grow from the initial value by n steps; listed items use the list first, then grow
// from its last price. With prices 10, 20, 30 and multiplier 1.5, n = 2 and n = 3 both give 30,
// and n = 4 gives 45. A negative n gives the first or initial price.
int ItemsPriceData::CalculatePrice(const MarketItemData& item, int n) {
  const float multiplier = item.ItemPriceMultiplierAfterListCount;
  int price = 0;
  int steps = 0;
  if (item.IsLinearPrices) {
    price = item.ItemInitialValue;
    steps = n;
  } else if (item.PricesByLevel.empty()) {
    // A listed item without prices would read past its list; price it from its initial value.
    engine::Debug::LogWarning("Listed co-op item has no prices; using its initial value");
    price = item.ItemInitialValue;
    steps = n;
  } else {
    const int count = static_cast<int>(item.PricesByLevel.size());
    if (n < count) return item.PricesByLevel[n < 0 ? 0 : n];
    price = item.PricesByLevel.back();
    steps = n - count;
  }
  // The fraction is dropped at every step, not once at the end: 5 at 1.5 goes 7, 10, 15, whereas 5
  // times 1.5 cubed would truncate to 16.
  for (int i = 0; i < steps; ++i) price = engine::TruncToInt(static_cast<float>(price) * multiplier);
  return price;
}

void ItemsPriceData::PurchaseItem(Enums::CoopBoosterTypes boosterType) {
  switch (boosterType) {
    case Enums::CoopBoosterTypes::Level:
      ++_levelPurchaseCount;
      break;
    case Enums::CoopBoosterTypes::Heal:
      ++_healPurchaseCount;
      break;
    case Enums::CoopBoosterTypes::Coin:
      ++_coinPurchaseCount;
      break;
    default:
      break;
  }
}

int ItemsPriceData::PurchaseCount(Enums::CoopBoosterTypes boosterType) const {
  switch (boosterType) {
    case Enums::CoopBoosterTypes::Level:
      return _levelPurchaseCount;
    case Enums::CoopBoosterTypes::Heal:
      return _healPurchaseCount;
    case Enums::CoopBoosterTypes::Coin:
      return _coinPurchaseCount;
    default:
      return 0;
  }
}

}  // namespace CoopModeMarket
