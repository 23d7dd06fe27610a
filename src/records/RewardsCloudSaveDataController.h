#pragma once
// "Player_Rewards_Data": four texts, saved once when first created.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerRewardsData.h"

class RewardsCloudSaveDataController : public CloudRecordController<PlayerRewardsData> {
 public:
  RewardsCloudSaveDataController();
  CloudPlayerRewardsData& RewardsData = _held;

  void Init(bool isExist) override;
  engine::Task<bool> SaveRewardsData();
  engine::Task<RecordReadOutcome> UpdateData();
};
