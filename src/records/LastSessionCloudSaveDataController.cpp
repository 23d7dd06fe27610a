/*
 * Loads or creates the last-session record and saves it whole, raising its event only after a
 * successful save.
 */
#include "records/LastSessionCloudSaveDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

LastSessionCloudSaveDataController::LastSessionCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerLastSessionData, "PlayerLastSessionData",
                            "Cloud save LAst Session data data fetch error: {0}") {}

void LastSessionCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    // A loaded record raises no event here, so readers can't wait for one after a load.
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerLastSessionData{});
  SaveLastSesionData();
}

engine::Task<bool> LastSessionCloudSaveDataController::SaveLastSesionData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnLastSessionDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> LastSessionCloudSaveDataController::UpdateData() {
  // The outcome is the caller's only sign of a re-read.
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
