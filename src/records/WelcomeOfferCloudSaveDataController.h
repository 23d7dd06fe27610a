#pragma once
// "Player_Welcome_Offer_Data": the earning chain's period and task flags.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/WelcomeOfferData.h"

class WelcomeOfferCloudSaveDataController : public CloudRecordController<WelcomeOfferData> {
 public:
  WelcomeOfferCloudSaveDataController();
  CloudPlayerWelcomeOfferData& WelcomeOfferData = _held;

  void Init(bool isExist) override;
  // Saves the whole record; after a successful write raises OnWelcomeOfferDataUpdated.
  engine::Task<bool> SavePlayerWelcomeOfferData();
  // Re-read; raises OnWelcomeOfferDataUpdated when the server's record was taken.
  engine::Task<RecordReadOutcome> UpdateData();
};
