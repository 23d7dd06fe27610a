/*
 * Counts purchases and rewarded watches in two separate lists of the held shop record, where
 * content type and key together identify an entry. The setters and removals change memory only and
 * raise no event, so several changes can be made and then stored by one SavePlayerShopBuyData,
 * which announces the update after a successful write. Both lists share the same search and
 * removal helpers.
 */
#include "records/ShopCloudSaveController.h"

#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

namespace {
template <class Entry>
int IndexOf(const std::vector<Entry>& list, Enums::ShopContentType type, const std::string& key) {
  // Both type and key must match. The setters append only when this search fails, so they never
  // add a second entry for the same pair.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].ContentType == type && list[i].Key == key) return static_cast<int>(i);
  return -1;
}
template <class Entry>
void RemoveType(std::vector<Entry>& list, Enums::ShopContentType type) {
  // Walking backwards keeps erasing correct: the elements that shift down have already been
  // checked. With matches at 1 and 2, index 2 goes first, then 1, then 0 is tested. The test
  // happens before the decrement, so an empty list never enters the loop.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].ContentType == type) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
// The sum is made in double because int would overflow: 2147483647 + 1 becomes 2147483648.0 and is
// then held at 2147483647.
int Plus1(int v) { return engine::SaturatingToInt(static_cast<double>(v) + 1); }
}  // namespace

ShopCloudSaveController::ShopCloudSaveController()
    : CloudRecordController(CloudDataConstants::CS_PlayerShopData, "PlayerShopData",
                            "Cloud save Shop data data fetch error: {0}") {}

void ShopCloudSaveController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerShopData{});
  // Not awaited; the first save of a new record also raises the shop update event if it succeeds.
  SavePlayerShopBuyData();
}

engine::Task<bool> ShopCloudSaveController::SavePlayerShopBuyData() {
  bool saved = co_await SaveRecord().Guard(this);
  // A failed write raises nothing and is visible only in the returned value.
  if (saved) CloudSaveController::OnShopCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> ShopCloudSaveController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}

void ShopCloudSaveController::SetShopData(Enums::ShopContentType shopContentType, const std::string& key) {
  auto& list = _held.Data.ShopBuyDatas;
  int i = IndexOf(list, shopContentType, key);
  // The call itself is the first purchase, so a new entry starts at 1 and the next call makes it
  // 2.
  if (i < 0)
    list.push_back(ShopBuyData{1, key, shopContentType});
  else
    list[static_cast<size_t>(i)].BuyCount = Plus1(list[static_cast<size_t>(i)].BuyCount);
}

int ShopCloudSaveController::GetShopDataBuyIndex(Enums::ShopContentType shopContentType, const std::string& key) const {
  // The index holds only until entries are removed, since erasing shifts those behind it.
  return IndexOf(_held.Data.ShopBuyDatas, shopContentType, key);
}

int ShopCloudSaveController::GetShopDataBuyCount(Enums::ShopContentType shopContentType, const std::string& key) const {
  int i = GetShopDataBuyIndex(shopContentType, key);
  // -1 means no entry exists, so callers must test for it before using the result as a count.
  return i < 0 ? -1 : _held.Data.ShopBuyDatas[static_cast<size_t>(i)].BuyCount;
}

void ShopCloudSaveController::RemoveShopData(Enums::ShopContentType shopContentType) {
  // Drops the type's entries whatever their key; their purchase counts then read -1 again.
  RemoveType(_held.Data.ShopBuyDatas, shopContentType);
}

void ShopCloudSaveController::SetShopRewardedData(Enums::ShopContentType shopContentType, const std::string& key) {
  auto& list = _held.Data.ShopRewardedData;
  int i = IndexOf(list, shopContentType, key);
  // A new entry starts at 1 for the watch being recorded, and later watches go through the
  // saturating increment.
  if (i < 0)
    list.push_back(::ShopRewardedData{1, key, shopContentType});
  else
    list[static_cast<size_t>(i)].WatchCount = Plus1(list[static_cast<size_t>(i)].WatchCount);
}

int ShopCloudSaveController::GetShopRewardedWatchIndex(Enums::ShopContentType shopContentType,
                                                       const std::string& key) const {
  return IndexOf(_held.Data.ShopRewardedData, shopContentType, key);
}

int ShopCloudSaveController::GetShopRewardedWatchCount(Enums::ShopContentType shopContentType,
                                                       const std::string& key) const {
  int i = GetShopRewardedWatchIndex(shopContentType, key);
  // A missing entry reads as 0 watches, unlike the purchase count's -1.
  return i < 0 ? 0 : _held.Data.ShopRewardedData[static_cast<size_t>(i)].WatchCount;
}

void ShopCloudSaveController::RemoveShopRewardedData(Enums::ShopContentType shopContentType) {
  RemoveType(_held.Data.ShopRewardedData, shopContentType);
}

void ShopCloudSaveController::RemoveShopRewardedSingleData(Enums::ShopContentType shopContentType,
                                                           const std::string& key) {
  auto& list = _held.Data.ShopRewardedData;
  // Scans from the end, so if a loaded record held duplicates the last one would go, while lookups
  // read the first.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].ContentType == shopContentType && list[i].Key == key) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      // Stops after one removal; entries of the same type with other keys stay.
      return;
    }
}
