/*
 * Keeps the claimed flags in the held record: Init loads them or creates one false flag per step,
 * and the local setter and getter work on memory alone. Both treat the list as possibly missing or
 * too short.
 */
#include "records/TrophyRoadProgressDataController.h"

#include "records/CloudDataConstants.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

TrophyRoadProgressDataController::TrophyRoadProgressDataController()
    : CloudRecordController(CloudDataConstants::CS_TrophyRoadData, "TrophyRoadProgressData", "{0}") {}

void TrophyRoadProgressDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  int steps = 0;
  // Without remote tables the count stays 0 and the new list is empty; SetTrophyRoadLocal can
  // still grow it later.
  if (auto* remote = RecordServices::RemoteTables) steps = remote->GetTrophyPathData().GetStepCount();
  TrophyRoadProgressData fresh;
  fresh.Progress = std::vector<bool>(static_cast<size_t>(steps), false);
  SetNewRecord(std::move(fresh));
  SaveTrophyProgressData();
}

engine::Task<bool> TrophyRoadProgressDataController::SaveTrophyProgressData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> TrophyRoadProgressDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}

void TrophyRoadProgressDataController::SetTrophyRoadLocal(int index, bool isActive) {
  if (index < 0) return;
  auto& list = _held.Data.Progress;
  if (!list) list = std::vector<bool>{};
  // Index 4 on a list of two flags resizes it to five, with the skipped steps 2 and 3 left
  // unclaimed.
  if (list->size() < static_cast<size_t>(index) + 1) list->resize(static_cast<size_t>(index) + 1, false);
  (*list)[static_cast<size_t>(index)] = isActive;
}

bool TrophyRoadProgressDataController::IsPlayerClaimed(int index) const {
  const auto& list = _held.Data.Progress;
  // The order matters: the list and range checks must pass before the element is read.
  return list && index >= 0 && static_cast<size_t>(index) < list->size() && (*list)[static_cast<size_t>(index)];
}
