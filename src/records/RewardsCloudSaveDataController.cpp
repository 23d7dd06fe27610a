/*
 * Keeps the rewards record: an absent one is created from defaults and saved, while later changes
 * to Boxes stay in memory until SaveRewardsData is called.
 */
#include "records/RewardsCloudSaveDataController.h"

#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"

using GromvarConstants::CloudDataConstants;

RewardsCloudSaveDataController::RewardsCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerRewardsData, "PlayerRewardsData",
                            "Cloud save Rewards  data data fetch error: {0}") {}

void RewardsCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerRewardsData{});
  SaveRewardsData();
}

void RewardsCloudSaveDataController::SetRewardsData(const std::string& value) {
  // The text is stored before the event is raised, so a handler that calls GetRewardsData already
  // sees the new value.
  _held.Data.Boxes = value;
  CloudSaveController::OnBasicCloudDataUpdated.Raise();
}

engine::Task<bool> RewardsCloudSaveDataController::SaveRewardsData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> RewardsCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
