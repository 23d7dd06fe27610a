#pragma once
// "Player_Quest_Data": progress and claimed flags of the quests.
#include <string>

#include "common/Enums.h"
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

  // Index of the entry with this type, save type and conditionals; -1 when there is none.
  int FindQuestData(Enums::QuestType questType, Enums::QuestSaveType questSaveType,
                    const std::string& conditionals) const;
  // Progress or a claim of one quest: adds (isAdd) or sets the amount of its entry, appending the
  // entry when missing; a claim sets the flag, which no call clears. No save, no event.
  void SetPlayerQuestsData(Enums::QuestType questType, Enums::QuestSaveType questSaveType,
                           const std::string& questConditionals, int amount, bool isClaim, bool isAdd);
  // Copies of the entries of one save type, in record order.
  std::vector<SingleQuestData> GetPlayerQuestData(Enums::QuestSaveType questSaveType) const;
  // A copy of the entry at `index`; an empty entry (logged) when there is none.
  SingleQuestData GetPlayerQuestData(int index) const;
  // Drops the entries of a period's save type: SP_Daily for Daily, SP_Weekly for Weekly, General for
  // every other recurrence. No save, no event.
  void RemoveRecurrenceQuestData(Enums::Recurrence recurrence);
};
