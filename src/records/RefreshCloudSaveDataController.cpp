/*
 * Holds the refresh entries of the timed lists and answers lookups from the held copy, without a
 * fetch. A lookup picks the list by type, then the first entry with the wanted recurrence. Saving
 * runs in a fixed order of write, optional re-read and event, so listeners of OnRefreshDataUpdated
 * find the re-read data already in place.
 */
#include "records/RefreshCloudSaveDataController.h"

#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

RefreshCloudSaveDataController::RefreshCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerRefreshData, "PlayerRefreshData",
                            "Cloud save Refresh data data fetch error: {0}") {}

void RefreshCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  // The defaults must be in place before the save, which writes the whole held record.
  SetNewRecord(PlayerRefreshData{});
  // Not awaited. Passing false skips the re-read, but the update event still follows a successful
  // write.
  SavePlayerRefreshData(Enums::Recurrence::General, false);
}

CS_RefreshData RefreshCloudSaveDataController::GetPlayerRefreshData(Enums::RefreshTypes refreshTypes,
                                                                    Enums::Recurrence recurrence) const {
  const PlayerRefreshData& d = _held.Data;
  switch (refreshTypes) {
    case Enums::RefreshTypes::Shop:
      return ControlRecurrence(d.ShopRefreshData, recurrence);
    case Enums::RefreshTypes::Bestiary:
      return ControlRecurrence(d.BestiaryRefreshData, recurrence);
    case Enums::RefreshTypes::Quest:
      return ControlRecurrence(d.QuestRefreshData, recurrence);
    case Enums::RefreshTypes::SeasonPass:
      return ControlRecurrence(d.SeasonPassRefreshData, recurrence);
    case Enums::RefreshTypes::RewardLadder:
      return ControlRecurrence(d.RewardLadderRefreshData, recurrence);
  }
  return CS_RefreshData{};
}

CS_RefreshData RefreshCloudSaveDataController::ControlRecurrence(const std::vector<CS_RefreshData>& list,
                                                                 Enums::Recurrence recurrence) const {
  // The entry is returned by value, so changing the result does not change the held record.
  for (const CS_RefreshData& entry : list)
    if (entry.Recurrence == recurrence) return entry;
  engine::Debug::Log("No refresh data found for recurrence {0}", static_cast<int>(recurrence));
  return CS_RefreshData{};
}

engine::Task<bool> RefreshCloudSaveDataController::SavePlayerRefreshData(Enums::Recurrence /*recurrenceType*/,
                                                                         bool IsSetRefreshTime) {
  bool saved = co_await SaveRecord().Guard(this);
  if (!saved) {
    engine::Debug::LogError("{0} was not saved; no refresh update is announced", Key());
    co_return false;
  }
  if (IsSetRefreshTime) {
    RecordReadOutcome read = co_await UpdateData().Guard(this);
    // Any outcome other than Fresh gives false although the write succeeded, so a caller must not
    // take false as proof that nothing was stored.
    if (read != RecordReadOutcome::Fresh) {
      engine::Debug::LogError("{0} was saved but could not be read back; no refresh update is announced", Key());
      co_return false;
    }
  }
  CloudSaveController::OnRefreshDataUpdated.Raise();
  co_return true;
}

engine::Task<RecordReadOutcome> RefreshCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
