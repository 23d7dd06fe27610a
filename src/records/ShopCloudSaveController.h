#pragma once
// "Player_Shop_Data": buy and rewarded-ad watch counts per shop item.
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
};
