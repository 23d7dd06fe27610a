/*
 * Compares the season id in the player's progress record with the one in the remote configuration
 * and moves the record on when they differ. Check passes all its guards before it writes, so a
 * rejected season leaves the record as it was.
 */
#include "progression/SeasonChange.h"

#include "common/Enums.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "services/RemoteConfigDataManager.h"

SeasonChange::Result SeasonChange::Check() {
  Result r;
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!hub || !hub->PlayerProgressDataController || !remote) {
    r.Why = "the records or the remote configuration are not loaded";
    return r;
  }
  r.OldSeason = hub->PlayerProgressDataController->ProgressData.Data.ActiveSeasonID;
  r.NewSeason = remote->GetActiveSeasonId();
  // The first failing guard sets Why. A season already past its end still passes, because
  // SecondsLeft gives 0 for it and -1 only when no end can be read.
  if (r.NewSeason == -1)
    r.Why = "no season is in force";
  else if (remote->GetSeasonPassData(r.NewSeason, 0).RoadValues.empty())
    r.Why = "season " + std::to_string(r.NewSeason) + " has no free track";
  else if (SecondsLeft(r.NewSeason) < 0)
    r.Why = "season " + std::to_string(r.NewSeason) + " has no end date";
  if (!r.Why.empty()) {
    engine::Debug::LogWarning("Season unchanged ({0}): {1}", r.OldSeason, r.Why);
    r.NewSeason = -1;
    return r;
  }
  if (r.NewSeason == r.OldSeason) {
    r.Kind = Outcome::Same;
    return r;
  }
  r.Kind = Outcome::Changed;
  engine::Debug::Log("Season changed from {0} to {1}", r.OldSeason, r.NewSeason);
  // Once the new id is in the record, the next Check finds equal ids and answers Same.
  hub->PlayerProgressDataController->SetPlayerProgressData(Enums::PlayerSavedDataType::ActiveSeasonID, r.NewSeason);
  hub->PlayerProgressDataController->SavePlayerProgressData();
  if (hub->SeasonPassProgressController) hub->SeasonPassProgressController->SetNewSeason();
  return r;
}

int64_t SeasonChange::SecondsLeft(int season) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return -1;
  auto end = engine::DateTime::Parse(remote->GetCurrentActiveSeasonDate(season).EndDate);
  if (!end) return -1;
  int64_t seconds = (*end - engine::DateTime::UtcNow()).Milliseconds / 1000;
  // A past end is held at 0, as negative values mean that there is no end.
  return seconds < 0 ? 0 : seconds;
}

// Runs through the whole list, since a lower threshold may follow one that is not met.
int SeasonChange::LastSatisfiedTier(const std::vector<int>& roadValues, int tokens) {
  int tier = -1;
  for (size_t i = 0; i < roadValues.size(); ++i)
    if (roadValues[i] <= tokens) tier = static_cast<int>(i);
  return tier;
}
