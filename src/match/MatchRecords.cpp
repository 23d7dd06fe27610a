/*
 * Gives match code static access to the player's records and keeps no state of its own. Calls that
 * need a cloud record look up the save hub, then one of its controllers, and answer false, 0 or an
 * empty string when either is null. The total match count comes from PlayerPrefsManager instead.
 */
#include "match/MatchRecords.h"

#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"

bool MatchRecords::IsGamePlayCompleted() {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  if (!basic) return false;
  const auto& flags = basic->BasicData.Data.TutorialProgressData;
  // The tutorial progress can be unset, which counts as not completed.
  return flags && flags->IsGamePlayCompleted;
}

void MatchRecords::SaveGamePlayCompleted() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr) {
    // The flag has to be set before the save for the saved record to carry it. Without a hub or
    // basic controller nothing happens.
    basic->SetGameplayCompleted();
    basic->SavePlayerBasicData();
  }
}

int MatchRecords::TotalPlayedMatchCount() { return PlayerPrefsManager::TotalPlayedMatchCount(); }

int MatchRecords::StatsModeIndex(Enums::GameMode mode) {
  switch (mode) {
    case Enums::GameMode::Coop:
      return 1;
    case Enums::GameMode::SurvivorIO:
      return 2;
    case Enums::GameMode::BounterHunter:
      return 3;
    default:
      return 0;
  }
}

int MatchRecords::ModePlayCount(Enums::GameMode mode) {
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerStatsCloudDataController* stats = hub ? hub->PlayerStatsController : nullptr;
  return stats ? stats->GetModeData(StatsModeIndex(mode)).Play : 0;
}

std::string MatchRecords::PlayerName() {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  return basic ? basic->GetPlayerBasicData() : std::string();
}
