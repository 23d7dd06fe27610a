#pragma once
// "Player_Rewards_Data": four texts, saved once when first created.
#include <string>

#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerRewardsData.h"

class RewardsCloudSaveDataController : public CloudRecordController<PlayerRewardsData> {
 public:
  RewardsCloudSaveDataController();
  CloudPlayerRewardsData& RewardsData = _held;

  void Init(bool isExist) override;
  // Boxes = value, then the basic record's update event; no save.
  void SetRewardsData(const std::string& value);
  std::string GetRewardsData() const { return _held.Data.Boxes.value_or(""); }
  // The whole record, once when it is first created; no event follows.
  engine::Task<bool> SaveRewardsData();
  engine::Task<RecordReadOutcome> UpdateData();
};
