#pragma once
// "Player_Quest_Data": progress and claimed flags of the quests.
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerQuestsData.h"

class QuestsCloudSaveDataController : public CloudRecordController<PlayerQuestsData> {
 public:
  QuestsCloudSaveDataController();
  CloudPlayerQuestsData& QuestsData = _held;

  void Init(bool isExist) override;
  // Saves the whole record; after a successful write raises OnQuestCloudDataUpdated.
  engine::Task<bool> SavePlayerQuestData();
  engine::Task<RecordReadOutcome> UpdateData();
};
