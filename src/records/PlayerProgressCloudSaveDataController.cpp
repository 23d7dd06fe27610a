/*
 * Adopts a stored progress record or creates a new one, then lets callers read and change single
 * numbers by saved-data type. The setter changes only memory or a local preference, so
 * SavePlayerProgressData has to follow when the record should reach the cloud. The selected game
 * mode bypasses the record in both directions and goes through PlayerPrefsManager.
 */
#include "records/PlayerProgressCloudSaveDataController.h"

#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

PlayerProgressCloudSaveDataController::PlayerProgressCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerProgressData, "PlayerProgressData",
                            "Cloud save Player progress  data data fetch error: {0}") {}

void PlayerProgressCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  PlayerProgressData fresh;
  // Without remote tables the season stays at its default 0, and the record is still created and
  // saved.
  if (auto* remote = RecordServices::RemoteTables) fresh.ActiveSeasonID = remote->GetActiveSeasonId();
  SetNewRecord(fresh);
  // The task is not awaited, so Init returns without knowing whether the save succeeded.
  SavePlayerProgressData();
}

void PlayerProgressCloudSaveDataController::SetPlayerProgressData(Enums::PlayerSavedDataType savedType, int value) {
  PlayerProgressData& d = _held.Data;
  switch (savedType) {
    case Enums::PlayerSavedDataType::SelectedHero:
      d.SelectedHero = value;
      break;
    case Enums::PlayerSavedDataType::Level:
      d.Level = value;
      break;
    case Enums::PlayerSavedDataType::XP:
      d.XP = value;
      break;
    case Enums::PlayerSavedDataType::SelectedMode:
      PlayerPrefsManager::SetActiveGameMode(value);
      break;
    case Enums::PlayerSavedDataType::ActiveSeasonID:
      d.ActiveSeasonID = value;
      break;
    case Enums::PlayerSavedDataType::LoginDaysCount:
      // The passed value is not read here: a stored 4 becomes 5 whether the caller passes 1 or 10.
      d.LoginDaysCount += 1;
      break;
    default:
      break;
  }
}

int PlayerProgressCloudSaveDataController::GetPlayerProgressData(Enums::PlayerSavedDataType savedType) const {
  const PlayerProgressData& d = _held.Data;
  switch (savedType) {
    case Enums::PlayerSavedDataType::SelectedHero:
      return d.SelectedHero;
    case Enums::PlayerSavedDataType::Level:
      return d.Level;
    case Enums::PlayerSavedDataType::XP:
      return d.XP;
    case Enums::PlayerSavedDataType::SelectedMode:
      return PlayerPrefsManager::ActiveGameMode();
    case Enums::PlayerSavedDataType::ActiveSeasonID:
      return d.ActiveSeasonID;
    case Enums::PlayerSavedDataType::LoginDaysCount:
      return d.LoginDaysCount;
    default:
      // An unlisted type reads as 0, which a caller cannot tell from a stored 0.
      return 0;
  }
}

Enums::GameMode PlayerProgressCloudSaveDataController::GetActiveSelectedMode() const {
  int mode = PlayerPrefsManager::ActiveGameMode();
  // The range is checked before the cast because the preference is a plain int: 8 is cast, while 0
  // and 9 give Hunt.
  return mode >= 1 && mode <= 8 ? static_cast<Enums::GameMode>(mode) : Enums::GameMode::Hunt;
}

engine::Task<bool> PlayerProgressCloudSaveDataController::SavePlayerProgressData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnPlayerProgressCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> PlayerProgressCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  // Unlike a save, a re-read raises no event here, so the caller has to act on the outcome.
  co_return outcome;
}
