#pragma once
// "Player_Session_Stats": the hub never initialises it, so it keeps the record built at creation.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerBehaviourData.h"

class PlayerBehaviourDataController : public CloudRecordController<PlayerBehaviourData> {
 public:
  PlayerBehaviourDataController();
  CloudPlayerBehaviourData& BehaviourData = _held;

  void Init(bool isExist) override;
  engine::Task<bool> SavePlayerBehaviourData();
  engine::Task<RecordReadOutcome> UpdateData();
};
