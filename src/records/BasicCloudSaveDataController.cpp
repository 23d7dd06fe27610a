/*
 * Holds the player's basic record: name, tutorial flags, session count and matches played. Init
 * either takes over the loaded record or makes a new one, applies the rules for signed-in players
 * and saves once at the end. The tutorial block is optional in the record, so the write paths
 * create it when it is absent, and GetTutorialState reads the flags as one step number.
 */
#include "records/BasicCloudSaveDataController.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "records/CloudDataConstants.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

BasicCloudSaveDataController::BasicCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerBasicData, "PlayerBasicData",
                            "Cloud save  Player Basic  data data fetch error: {0}") {
  // Gives the held record a name and tutorial flags from the start, so reads before Init find
  // usable values.
  _held.Data = NewRecord();
}

std::string BasicCloudSaveDataController::NewDefaultName() {
  // Drawn at random without a check for uniqueness, so two players can get the same default name.
  return "Player " + std::to_string(engine::Random::Range(0, 9106));
}

PlayerBasicData BasicCloudSaveDataController::NewRecord() {
  PlayerBasicData d;
  d.TutorialProgressData = PlayerTutorialProgressData{};
  d.PlayerName = NewDefaultName();
  return d;
}

void BasicCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    // Leaves before the save when the loaded record cannot be taken over, so the stored one is not
    // overwritten with the defaults held here.
    if (!SetInitialData()) return;
    ApplyBasicDataRules();
    IncreasePlayerSessionCount();
  } else {
    SetNewRecord(NewRecord());
    IncreasePlayerSessionCount();
    ApplyBasicDataRules();
  }
  SavePlayerBasicData();
}

void BasicCloudSaveDataController::SetCloudData(const PlayerBasicData& raw) {
  _held.Data = raw;
  if (!_held.Data.TutorialProgressData) _held.Data.TutorialProgressData = PlayerTutorialProgressData{};
}

engine::Task<bool> BasicCloudSaveDataController::SavePlayerBasicData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> BasicCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}

void BasicCloudSaveDataController::SetPlayerBasicData(const std::string& name) {
  // Changes the held record and tells the listeners, but does not save; that takes a separate call
  // to SavePlayerBasicData.
  _held.Data.PlayerName = name;
  CloudSaveController::OnBasicCloudDataUpdated.Raise();
}

PlayerTutorialProgressData& BasicCloudSaveDataController::Flags() {
  if (!_held.Data.TutorialProgressData) _held.Data.TutorialProgressData = PlayerTutorialProgressData{};
  return *_held.Data.TutorialProgressData;
}

// The first unfinished step in this fixed order decides, whatever later flags say. With gameplay
// and name done but no first match the result is 1, even if the bestiary flag is set. A record
// without flags gives -1 and is not changed by the read.
int BasicCloudSaveDataController::GetTutorialState() const {
  const PlayerTutorialProgressData f = _held.Data.TutorialProgressData.value_or(PlayerTutorialProgressData{});
  if (!f.IsGamePlayCompleted) return -1;
  if (!f.IsPlayerNameCompleted) return 0;
  if (!f.IsFirstMatchCompleted) return 1;
  if (!f.IsBestiaryCompleted) return 2;
  if (!f.IsTrophyCompleted) return 3;
  if (!f.IsSeasonPassCompleted) return 4;
  if (!f.IsWalletCompleted) return 5;
  if (!f.IsSurviveStateCompleted) return 6;
  if (!f.IsCoopEventCompleted) return 7;
  return 8;
}

void BasicCloudSaveDataController::ApplyBasicDataRules() {
  IRecordSignIn* auth = RecordServices::SignIn;
  // Without a Google sign-in the record stays as it is. With one, the first two tutorial steps
  // count as done, so GetTutorialState returns at least 1, and a match count of 0 becomes 1 while
  // a higher count is kept.
  if (!auth || auth->SignedInGoogleId().empty()) return;
  if (_held.Data.TotalPlayedMatch <= 0) _held.Data.TotalPlayedMatch = 1;
  Flags().IsGamePlayCompleted = true;
  Flags().IsPlayerNameCompleted = true;
}

void BasicCloudSaveDataController::SetCashRallyCompleted() {
  engine::Debug::Log("Cash Rally not setting on cloud yet. Set before deployment");
}
