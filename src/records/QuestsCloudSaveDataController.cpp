#include "records/QuestsCloudSaveDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

QuestsCloudSaveDataController::QuestsCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerQuestData, "PlayerQuestsData",
                            "Cloud save Questss data data fetch error: {0}") {}

void QuestsCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerQuestsData{});
  SavePlayerQuestData();
}

engine::Task<bool> QuestsCloudSaveDataController::SavePlayerQuestData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnQuestCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> QuestsCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
