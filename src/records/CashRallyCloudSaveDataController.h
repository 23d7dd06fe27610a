#pragma once
// "Player_Cash_Rally_Data": the cash-rally tasks claimed; only the server adds ids.
#include "platform/engine/Task.h"
#include "records/CashRallyProgressData.h"
#include "records/CloudRecordController.h"

class CashRallyCloudSaveDataController : public CloudRecordController<CashRallyProgressData> {
 public:
  CashRallyCloudSaveDataController();
  CloudCashRallyProgressData& CashRallyData = _held;

  void Init(bool isExist) override;
  // Saves the whole record (awaitable); after a successful write raises OnCashRallyDataUpdated.
  engine::Task<bool> SaveCashRallyData();
  // Re-read; raises OnCashRallyDataUpdated unless the read failed, so a waiting card is released.
  engine::Task<RecordReadOutcome> UpdateData();
  bool IsCashRallyTaskClaimed(int taskId) const;
};
