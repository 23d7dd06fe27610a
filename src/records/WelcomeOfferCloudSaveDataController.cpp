#include "records/WelcomeOfferCloudSaveDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

WelcomeOfferCloudSaveDataController::WelcomeOfferCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerWelcomeOfferData, "WelcomeOfferData",
                            "Cloud save Welcome Offer data data fetch error: {0}") {}

void WelcomeOfferCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(::WelcomeOfferData{});
  SavePlayerWelcomeOfferData();
}

engine::Task<bool> WelcomeOfferCloudSaveDataController::SavePlayerWelcomeOfferData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnWelcomeOfferDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> WelcomeOfferCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome == RecordReadOutcome::Fresh) CloudSaveController::OnWelcomeOfferDataUpdated.Raise();
  co_return outcome;
}
