#pragma once
// "Player_Transaction_History": withdrawal rows written by the server.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/TransectionHistoryData.h"

class TransectionHistoryCloudSaveController : public CloudRecordController<TransectionHistoryData> {
 public:
  TransectionHistoryCloudSaveController();
  CloudTransectionHistoryData& TransactionData = _held;

  void Init(bool isExist) override;
  // Saves the whole record; raises nothing.
  engine::Task<bool> SaveTransHistoryData();
  engine::Task<RecordReadOutcome> UpdateData();
  const TransectionHistoryData& GetPlayerTransectionData() const { return _held.Data; }
};
