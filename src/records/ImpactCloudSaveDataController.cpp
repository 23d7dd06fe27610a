/*
 * Holds the milestone flags and tells listeners when they may have changed. Loading, saving and
 * re-reading go through the shared record code; this class adds the choice of when to raise the
 * update event.
 */
#include "records/ImpactCloudSaveDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

ImpactCloudSaveDataController::ImpactCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerImpactData, "ImpactData",
                            "Cloud save Impact data data fetch error: {0}") {}

void ImpactCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
  } else {
    SetNewRecord(::ImpactData{});
    SaveImpactData();
  }
  // Raised even when the stored text was unreadable, so listeners must cope with default flags.
  // For a new player a successful save raises it as well.
  CloudSaveController::OnImpactDataUpdated.Raise();
}

engine::Task<bool> ImpactCloudSaveDataController::SaveImpactData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnImpactDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> ImpactCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  // A missing record raises the event too, although the held flags then stay as they were.
  if (outcome != RecordReadOutcome::Failed) CloudSaveController::OnImpactDataUpdated.Raise();
  co_return outcome;
}

bool ImpactCloudSaveDataController::IsTaskCompleted(ImpactDataType type) const {
  switch (type) {
    case ImpactDataType::IsCorvaniSignup:
      return _held.Data.IsCorvaniSignup;
    case ImpactDataType::NewUser:
      return _held.Data.IsNewUser;
    case ImpactDataType::FirstTradeComplete:
      return _held.Data.IsFirstTransferComplete;
  }
  return false;
}

engine::Task<bool> ImpactCloudSaveDataController::FixCloudData() { return SaveRecord(); }
