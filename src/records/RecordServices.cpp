/*
 * The default answer to a bank batch when no subclass overrides it: it logs the entry count, sends
 * nothing and asks the bank for a re-read.
 */
#include "records/RecordServices.h"

#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"

engine::Task<void> IRecordServerCalls::CloudCodeUpdateBankDataBatch(BatchUpdateData batchedUpdateData) {
  engine::Debug::LogError(
      "updateBankDataBatch is not available: the batch of {0} entries was not sent; re-reading the bank",
      batchedUpdateData.Data.size());
  CloudSaveController* hub = CloudSaveController::Instance();
  // The re-read is not awaited, so completion of the returned task does not mean the bank is
  // fresh.
  if (hub && hub->BankDataController) hub->BankDataController->UpdateData();
  return engine::Task<void>::Completed();
}
