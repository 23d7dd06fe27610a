/*
 * Read-only lookups of player records that fall back to a default when the cloud save hub or its
 * controller is missing.
 */
#include "ai/enemy/EnemyPlayerRecords.h"

#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"

bool EnemyPlayerRecords::IsGamePlayCompleted() {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  if (!basic) return false;
  const auto& flags = basic->BasicData.Data.TutorialProgressData;
  // Absent tutorial data counts as not completed.
  return flags && flags->IsGamePlayCompleted;
}

int EnemyPlayerRecords::TotalPlayedMatchCount() { return PlayerPrefsManager::TotalPlayedMatchCount(); }

int EnemyPlayerRecords::SurvivePlayCount() {
  constexpr int kSurviveStatsEntry = 2;
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerStatsCloudDataController* stats = hub ? hub->PlayerStatsController : nullptr;
  // Zero can mean no plays or no stats controller yet; callers cannot tell which.
  return stats ? stats->GetModeData(kSurviveStatsEntry).Play : 0;
}
