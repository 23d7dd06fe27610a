#pragma once
// "Player_Shop_Data": buy and rewarded-ad watch counts per shop item.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerShopData.h"

class ShopCloudSaveController : public CloudRecordController<PlayerShopData> {
 public:
  ShopCloudSaveController();
  CloudPlayerShopData& ShopData = _held;

  void Init(bool isExist) override;
  // Saves the whole record; after a successful write raises OnShopCloudDataUpdated.
  engine::Task<bool> SavePlayerShopBuyData();
  // Re-read; raises no event.
  engine::Task<RecordReadOutcome> UpdateData();

  // Counting operations: memory only; the shop saves after its changes. An entry is identified by
  // its section and key together.
  void SetShopData(Enums::ShopContentType shopContentType, const std::string& key);
  int GetShopDataBuyIndex(Enums::ShopContentType shopContentType, const std::string& key) const;
  // -1 for an item never bought.
  int GetShopDataBuyCount(Enums::ShopContentType shopContentType, const std::string& key) const;
  void RemoveShopData(Enums::ShopContentType shopContentType);
  void SetShopRewardedData(Enums::ShopContentType shopContentType, const std::string& key);
  int GetShopRewardedWatchIndex(Enums::ShopContentType shopContentType, const std::string& key) const;
  // 0 for an item never watched.
  int GetShopRewardedWatchCount(Enums::ShopContentType shopContentType, const std::string& key) const;
  void RemoveShopRewardedData(Enums::ShopContentType shopContentType);
  // Removes the last watch entry of the item only.
  void RemoveShopRewardedSingleData(Enums::ShopContentType shopContentType, const std::string& key);
};
