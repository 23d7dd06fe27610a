#pragma once
// "Player_Welcome_Offer_Data": the earning chain's period and task flags.
#include <string>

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

  // Marks a task done without saving: 0 first match, 1 Google sign-in, 3 pay-ID verification. Tasks 2
  // and 4 are done when the impact record says so; every other value changes nothing.
  void SetQuestCompleteData(int questNumb);
  // Mirrors a claim the server made, without saving: 0 to 4 set that task's claimed flag.
  void SetQuestClaimData(int questNumb);
  // Has the server start the welcome-offer period, then re-reads the record (which brings EndTime).
  engine::Task<void> SetStartTime();
  // The period's end as the server wrote it; empty while it has not started.
  std::string GetStartTime() const { return _held.Data.EndTime.value_or(""); }
};
