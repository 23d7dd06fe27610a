#include "records/BestiaryCloudSaveDataController.h"

#include "records/CloudDataConstants.h"
#include "services/CloudCodeManager.h"

using GromvarConstants::CloudDataConstants;

BestiaryCloudSaveDataController::BestiaryCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerBestiaryData, "PlayerBestiaryData",
                            "Cloud save Bestiary  data data fetch error: {0}") {}

void BestiaryCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(PlayerBestiaryData{});
  SavePlayerBestiaryData(Enums::Recurrence::General, false);
}

engine::Task<bool> BestiaryCloudSaveDataController::SavePlayerBestiaryData(Enums::Recurrence recurrenceType,
                                                                           bool IsSetRefreshTime) {
  CloudSaveController* hub = Hub();
  if (!CanSave() || !hub) co_return false;
  PlayerBestiaryData copy = GetRawCloudData();
  std::function<engine::Task<bool>()> send = [copy, recurrenceType, IsSetRefreshTime]() -> engine::Task<bool> {
    CloudCodeManager* code = CloudCodeManager::Instance();
    if (!code) return engine::Task<bool>::FromResult(false);
    return code->SetBestiaryRefreshData(copy, recurrenceType, IsSetRefreshTime);
  };
  // Made before the co_await: g++ 12 destroys a lambda temporary inside a co_await expression twice.
  engine::Task<bool> queued = hub->QueueSave(Key(), std::move(send));
  bool saved = co_await queued.Guard(this);
  if (!saved) co_return false;
  if (IsSetRefreshTime) co_await UpdateData().Guard(this);
  CloudSaveController::OnBestiaryCloudDataUpdated.Raise();
  co_return true;
}

engine::Task<RecordReadOutcome> BestiaryCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}

int BestiaryCloudSaveDataController::FindBestiaryDataIndex(const std::vector<CS_BestiaryData>& list,
                                                           Enums::EnemyName enemyType) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].EnemyType == enemyType) return static_cast<int>(i);
  return -1;
}

void BestiaryCloudSaveDataController::SetPlayerBestiaryHuntValue(int huntValue, Enums::EnemyName enemyType) {
  for (auto* list : {&_held.Data.BestiaryGeneralData, &_held.Data.BestiaryDailyData, &_held.Data.BestiaryWeeklyData}) {
    const int index = FindBestiaryDataIndex(*list, enemyType);
    if (index < 0)
      list->push_back({huntValue, 0, enemyType});
    else
      (*list)[index].HuntCount += huntValue;
  }
}
