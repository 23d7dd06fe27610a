/*
 * Holds the list of claimed cash-rally task ids, answers whether a task is claimed, and saves and
 * re-reads the record. Successful saves and usable re-reads announce themselves through the hub's
 * shared event.
 */
#include "records/CashRallyCloudSaveDataController.h"

#include <algorithm>

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

namespace {
CashRallyProgressData EmptyRecord() {
  CashRallyProgressData d;
  // An empty list rather than an absent one, so a new record has a Progress value from the start.
  d.Progress = std::vector<int>{};
  return d;
}
}  // namespace

CashRallyCloudSaveDataController::CashRallyCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_CashRallyData, "CashRallyProgressData",
                            "Cloud save Cash Rally fetch error: {0}") {
  _held.Data = EmptyRecord();
}

void CashRallyCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(EmptyRecord());
  SaveCashRallyData();
}

engine::Task<bool> CashRallyCloudSaveDataController::SaveCashRallyData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnCashRallyDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> CashRallyCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome != RecordReadOutcome::Failed) CloudSaveController::OnCashRallyDataUpdated.Raise();
  co_return outcome;
}

bool CashRallyCloudSaveDataController::IsCashRallyTaskClaimed(int taskId) const {
  const auto& list = _held.Data.Progress;
  // An absent list counts as nothing claimed.
  return list && std::find(list->begin(), list->end(), taskId) != list->end();
}

engine::Task<bool> CashRallyCloudSaveDataController::ResetNext(int taskIndex) {
  auto& list = _held.Data.Progress;
  // A loaded record may carry no list, and the search below dereferences it.
  if (!list) list = std::vector<int>{};
  if (std::find(list->begin(), list->end(), taskIndex) == list->end()) list->push_back(taskIndex);
  // Runs even when the id was already listed, so a repeated call still writes and can raise the
  // event. A failed save leaves the id in the held list.
  return SaveCashRallyData();
}
