/*
 * Maintains the list of quest entries in the held record: looking them up by their three-part
 * identity, adding or updating them, and removing those of one recurrence. These edits stay in
 * memory until SavePlayerQuestData writes the record and raises the update event. Getters return
 * copies, so changes have to go through SetPlayerQuestsData to reach the record.
 */
#include "records/QuestsCloudSaveDataController.h"

#include "platform/engine/Debug.h"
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
  // Not awaited, so Init returns before the result of the save is known to it.
  SavePlayerQuestData();
}

engine::Task<bool> QuestsCloudSaveDataController::SavePlayerQuestData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnQuestCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> QuestsCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  // No event is raised here; only a successful save announces a change.
  co_return outcome;
}

int QuestsCloudSaveDataController::FindQuestData(Enums::QuestType questType, Enums::QuestSaveType questSaveType,
                                                 const std::string& conditionals) const {
  const auto& list = _held.Data.QuestsDatas;
  // Returns the first match, so if the list held duplicates, the later ones would never be
  // reached. An absent Conditionals is compared through a default text instead of being
  // dereferenced.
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
    // For a new entry amount is the starting value, whatever isAdd says.
    list.push_back({amount, isClaim, questType, questConditionals, questSaveType});
    return;
  }
  SingleQuestData& entry = list[index];
  // With 3 stored and an amount of 2, isAdd gives 5 and otherwise 2. A claimed entry stays claimed
  // even when isClaim is false, so this method cannot clear the flag.
  entry = {isAdd ? entry.CurrentAmount + amount : amount, isClaim || entry.IsClaim, questType, questConditionals,
           questSaveType};
}

std::vector<SingleQuestData> QuestsCloudSaveDataController::GetPlayerQuestData(
    Enums::QuestSaveType questSaveType) const {
  std::vector<SingleQuestData> out;
  for (const SingleQuestData& q : _held.Data.QuestsDatas)
    if (q.QuestSaveType == questSaveType) out.push_back(q);
  return out;
}

SingleQuestData QuestsCloudSaveDataController::GetPlayerQuestData(int index) const {
  const auto& list = _held.Data.QuestsDatas;
  // The negative test comes first, because a negative index cast to size_t would become a huge
  // number.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    engine::Debug::LogWarning("Quest entry {0} does not exist ({1} entries)", index, list.size());
    // The caller gets a default entry, which looks like an unclaimed quest with amount 0.
    return SingleQuestData{};
  }
  return list[static_cast<size_t>(index)];
}

void QuestsCloudSaveDataController::RemoveRecurrenceQuestData(Enums::Recurrence recurrence) {
  // Any recurrence other than Daily and Weekly selects the General entries for removal.
  Enums::QuestSaveType saveType = recurrence == Enums::Recurrence::Daily    ? Enums::QuestSaveType::SP_Daily
                                  : recurrence == Enums::Recurrence::Weekly ? Enums::QuestSaveType::SP_Weekly
                                                                            : Enums::QuestSaveType::General;
  auto& list = _held.Data.QuestsDatas;
  // Walks backwards so that erasing does not shift entries still to be visited. Removing Daily
  // from daily, daily, weekly keeps index 2, then erases 1 and 0. An empty list ends at the first
  // test.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].QuestSaveType == saveType) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
