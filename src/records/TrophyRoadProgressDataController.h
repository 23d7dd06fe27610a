#pragma once
// "Player_Trophy_Road_Data": one claimed flag per trophy-road step. The server sets a flag when it
// accepts a claim; the client marks it at once and clears it again on a refusal.
#include <vector>

#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/TrophyRoadProgressData.h"

class TrophyRoadProgressDataController : public CloudRecordController<TrophyRoadProgressData> {
 public:
  TrophyRoadProgressDataController();
  CloudTrophyProgressData& TrophyRoadData = _held;

  // A new record holds one false flag per step of the remote trophy path and is saved.
  void Init(bool isExist) override;
  // Saves the whole record (awaitable); raises no event.
  engine::Task<bool> SaveTrophyProgressData();
  // Re-read (after an accepted claim); raises no event.
  engine::Task<RecordReadOutcome> UpdateData();

  const std::optional<std::vector<bool>>& GetPlayerProgressData() const { return _held.Data.Progress; }
  // Sets one flag in memory, growing the list with false flags as needed; no save.
  void SetTrophyRoadLocal(int index, bool isActive);
  bool IsPlayerClaimed(int index) const;
};
