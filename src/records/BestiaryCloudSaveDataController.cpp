/*
 * Counts kills per enemy kind in a general, a daily and a weekly list and marks milestones claimed
 * in them. Counting and claiming change only the held record; the server sees nothing until
 * SavePlayerBestiaryData sends a copy through the hub's queue for this key. Both setters and the
 * single-entry getter locate their entry with FindBestiaryDataIndex.
 */
#include "records/BestiaryCloudSaveDataController.h"

#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

BestiaryCloudSaveDataController::BestiaryCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerBestiaryData, "PlayerBestiaryData",
                            "Cloud save Bestiary  data data fetch error: {0}") {}

void BestiaryCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    // Text that does not read leaves the record unloaded, so later saves are refused instead of
    // writing empty defaults over it.
    SetInitialData();
    return;
  }
  // Must come before the save: it marks the record loaded, and an unloaded record is not sent.
  SetNewRecord(PlayerBestiaryData{});
  SavePlayerBestiaryData(Enums::Recurrence::General, false);
}

engine::Task<bool> BestiaryCloudSaveDataController::SavePlayerBestiaryData(Enums::Recurrence recurrenceType,
                                                                           bool IsSetRefreshTime) {
  CloudSaveController* hub = Hub();
  if (!CanSave() || !hub) co_return false;
  // Copied here so the queued call sends the record as it stands now, even if more kills are
  // counted while it waits.
  PlayerBestiaryData copy = GetRawCloudData();
  std::function<engine::Task<bool>()> send = [copy, recurrenceType, IsSetRefreshTime]() -> engine::Task<bool> {
    IRecordServerCalls* code = RecordServices::ServerCalls;
    if (!code) return engine::Task<bool>::FromResult(false);
    return code->SetBestiaryRefreshData(copy, recurrenceType, IsSetRefreshTime);
  };
  // Made before the co_await: g++ 12 destroys a lambda temporary inside a co_await expression twice.
  engine::Task<bool> queued = hub->QueueSave(Key(), std::move(send));
  bool saved = co_await queued.Guard(this);
  if (!saved) co_return false;
  // The outcome is not checked: the save has succeeded by now, so the event and the true result
  // follow even when the re-read fails.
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
  // With duplicate entries of a kind, the first one takes every read and update.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].EnemyType == enemyType) return static_cast<int>(i);
  return -1;
}

void BestiaryCloudSaveDataController::SetPlayerBestiaryHuntValue(int huntValue, Enums::EnemyName enemyType) {
  for (auto* list : {&_held.Data.BestiaryGeneralData, &_held.Data.BestiaryDailyData, &_held.Data.BestiaryWeeklyData}) {
    const int index = FindBestiaryDataIndex(*list, enemyType);
    // With huntValue 3, an entry of 5 kills becomes 8 and keeps its claim value; a missing kind
    // starts as {3, 0, enemyType}. The sum is made in double, where two ints cannot overflow.
    if (index < 0)
      list->push_back({huntValue, 0, enemyType});
    else
      (*list)[index].HuntCount = engine::SaturatingToInt(static_cast<double>((*list)[index].HuntCount) + huntValue);
  }
}

const std::vector<CS_BestiaryData>* BestiaryCloudSaveDataController::GetPlayerBestiaryData(
    Enums::Recurrence recurrence) const {
  switch (recurrence) {
    case Enums::Recurrence::General:
      return &_held.Data.BestiaryGeneralData;
    case Enums::Recurrence::Daily:
      return &_held.Data.BestiaryDailyData;
    case Enums::Recurrence::Weekly:
      return &_held.Data.BestiaryWeeklyData;
    default:
      return nullptr;
  }
}

CS_BestiaryData BestiaryCloudSaveDataController::GetPlayerBestiaryData(Enums::Recurrence recurrence,
                                                                       Enums::EnemyName enemyType) const {
  const std::vector<CS_BestiaryData>* list = GetPlayerBestiaryData(recurrence);
  int index = list ? FindBestiaryDataIndex(*list, enemyType) : -1;
  // The kind in this entry is 0, not the one asked for, so callers cannot identify the enemy from
  // it.
  if (index < 0) return CS_BestiaryData{0, 0, static_cast<Enums::EnemyName>(0)};
  return (*list)[static_cast<size_t>(index)];
}

// Overwrites instead of adding: {120, 1} claimed with 2 becomes {0, 2}, so kills count from zero
// again.
void BestiaryCloudSaveDataController::SetPlayerBestiaryClaimValue(Enums::Recurrence recurrence,
                                                                  Enums::EnemyName enemyType, int claimValue) {
  PlayerBestiaryData& d = _held.Data;
  std::vector<CS_BestiaryData>* list = recurrence == Enums::Recurrence::General  ? &d.BestiaryGeneralData
                                       : recurrence == Enums::Recurrence::Daily  ? &d.BestiaryDailyData
                                       : recurrence == Enums::Recurrence::Weekly ? &d.BestiaryWeeklyData
                                                                                 : nullptr;
  int index = list ? FindBestiaryDataIndex(*list, enemyType) : -1;
  if (index < 0) return;
  (*list)[static_cast<size_t>(index)] = CS_BestiaryData{0, claimValue, enemyType};
}
