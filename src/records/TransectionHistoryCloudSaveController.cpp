/*
 * Starts the transaction history from the stored record, or from an empty one that is saved at
 * once. Saving and re-reading go straight to the base class, and no event is raised here.
 */
#include "records/TransectionHistoryCloudSaveController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

TransectionHistoryCloudSaveController::TransectionHistoryCloudSaveController()
    : CloudRecordController(CloudDataConstants::CS_PlayerTransactionData, "TransectionHistoryData",
                            "Cloud save Transaction data data fetch error: {0}") {}

void TransectionHistoryCloudSaveController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(TransectionHistoryData{});
  // Only a new record is written back; the branch above returns without saving.
  SaveTransHistoryData();
}

engine::Task<bool> TransectionHistoryCloudSaveController::SaveTransHistoryData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> TransectionHistoryCloudSaveController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
