#include "records/ShopCloudSaveController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

ShopCloudSaveController::ShopCloudSaveController()
    : CloudRecordController(CloudDataConstants::CS_PlayerShopData, "PlayerShopData",
                            "Cloud save Shop data data fetch error: {0}") {}

void ShopCloudSaveController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerShopData{});
  SavePlayerShopBuyData();
}

engine::Task<bool> ShopCloudSaveController::SavePlayerShopBuyData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnShopCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> ShopCloudSaveController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
