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
  const std::optional<std::vector<int>>& GetPlayerProgressData() const { return _held.Data.Progress; }
  // Appends the task id when it is not listed yet, then saves.
  engine::Task<bool> ResetNext(int taskIndex);
};
