#pragma once
// "Player_Progress_Data": account-wide numbers addressed by a saved-data type; the season the
// player's pass progress belongs to is the one the game relies on.
#include "common/Enums.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerProgressData.h"

class PlayerProgressCloudSaveDataController : public CloudRecordController<PlayerProgressData> {
 public:
  PlayerProgressCloudSaveDataController();
  CloudPlayerProgressData& ProgressData = _held;

  // A new record takes the active season of the remote configuration and is saved at once.
  void Init(bool isExist) override;

  // No save, no event. SelectedMode lives in the local preference of the active game mode.
  void SetPlayerProgressData(Enums::PlayerSavedDataType savedType, int value);
  int GetPlayerProgressData(Enums::PlayerSavedDataType savedType) const;
  // The stored mode when it lies in 1..8, else Hunt.
  Enums::GameMode GetActiveSelectedMode() const;

  // Saves the whole record; after a successful write raises OnPlayerProgressCloudDataUpdated.
  engine::Task<bool> SavePlayerProgressData();
  engine::Task<RecordReadOutcome> UpdateData();
};
