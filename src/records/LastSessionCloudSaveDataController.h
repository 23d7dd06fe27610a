#pragma once
// "Player_LastSession_Data": the current match's session id and its dollar-paying kills.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerLastSessionData.h"

class LastSessionCloudSaveDataController : public CloudRecordController<PlayerLastSessionData> {
 public:
  LastSessionCloudSaveDataController();
  CloudPlayerLastSessionData& LastSessionData = _held;

  void Init(bool isExist) override;
  // Saves the whole record (awaitable); after a successful write raises OnLastSessionDataUpdated.
  engine::Task<bool> SaveLastSesionData();
  engine::Task<RecordReadOutcome> UpdateData();
};
