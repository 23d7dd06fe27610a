#include "records/QuestsCloudSaveDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

QuestsCloudSaveDataController::QuestsCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerQuestData, "PlayerQuestsData",
                            "Cloud save Questss data data fetch error: {0}") {}

void QuestsCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerQuestsData{});
  SavePlayerQuestData();
}

engine::Task<bool> QuestsCloudSaveDataController::SavePlayerQuestData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnQuestCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> QuestsCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}

int QuestsCloudSaveDataController::FindQuestData(Enums::QuestType questType, Enums::QuestSaveType questSaveType,
                                                 const std::string& conditionals) const {
  const auto& list = _held.Data.QuestsDatas;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].QuestType == questType && list[i].QuestSaveType == questSaveType &&
        list[i].Conditionals.value_or("") == conditionals)
      return static_cast<int>(i);
  return -1;
}

void QuestsCloudSaveDataController::SetPlayerQuestsData(Enums::QuestType questType, Enums::QuestSaveType questSaveType,
                                                        const std::string& questConditionals, int amount, bool isClaim,
                                                        bool isAdd) {
  auto& list = _held.Data.QuestsDatas;
  const int index = FindQuestData(questType, questSaveType, questConditionals);
  if (index < 0) {
    list.push_back({amount, isClaim, questType, questConditionals, questSaveType});
    return;
  }
  SingleQuestData& entry = list[index];
  entry = {isAdd ? entry.CurrentAmount + amount : amount, isClaim || entry.IsClaim, questType, questConditionals,
           questSaveType};
}
