/*
 * Keeps the claimed steps per season and track and finds entries by linear search. The active
 * season has two sources: lookups use the id in the player's progress record, while Init and
 * SetNewSeason use the remote table's. The finders return pointers into the held lists, so an
 * entry can be edited in place, but such a pointer must not be kept across a re-read or a change
 * of the list.
 */
#include "records/SeasonPassProgressDataController.h"

#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

namespace {
SeasonPassProgressData EmptyRecord() {
  SeasonPassProgressData d;
  // A present but empty list, so the finders pass their null test and simply find nothing.
  d.Progress = std::vector<SingleSeasonData>{};
  return d;
}
int RemoteActiveSeason() {
  auto* remote = RecordServices::RemoteTables;
  // 0 stands for no active season and is also the answer while no remote table is installed.
  return remote ? remote->GetActiveSeasonId() : 0;
}
}  // namespace

SeasonPassProgressDataController::SeasonPassProgressDataController()
    : CloudRecordController(CloudDataConstants::CS_SeasonPassRoadData, "SeasonPassProgressData", "{0}") {
  _held.Data = EmptyRecord();
}

void SeasonPassProgressDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(EmptyRecord());
  CloudSaveController* hub = Hub();
  // The hub's results must already hold the progress key when this runs; otherwise a new season is
  // requested even if one is active.
  bool progressLoaded = hub && hub->CloudDataResults.count(CloudDataConstants::CS_PlayerProgressData) > 0;
  // With the progress record loaded and remote season 7, the empty record is saved; with remote
  // season 0, the server is asked to start season "0".
  if (progressLoaded && RemoteActiveSeason() != 0)
    SaveSeasonPassProgressData();
  else
    SetNewSeason();
}

void SeasonPassProgressDataController::SetNewSeason() {
  std::string season = std::to_string(RemoteActiveSeason());
  engine::Debug::Log("New season: {0}", season);
  // With no server calls installed only the log line above remains. The task is not awaited, so
  // the new season is not yet in the held record on return.
  if (auto* code = RecordServices::ServerCalls) code->CloudCodeNewSeason(season);
}

engine::Task<bool> SeasonPassProgressDataController::SaveSeasonPassProgressData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> SeasonPassProgressDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}

int SeasonPassProgressDataController::ActiveSeasonId() const {
  CloudSaveController* hub = Hub();
  if (!hub || !hub->PlayerProgressDataController) return 0;
  return hub->PlayerProgressDataController->ProgressData.Data.ActiveSeasonID;
}

SingleSeasonData* SeasonPassProgressDataController::GetPlayerProgressData(int season) {
  // -1 is resolved through the progress record; if that is not available the search runs for
  // season 0.
  if (season == -1) season = ActiveSeasonId();
  auto& list = _held.Data.Progress;
  if (!list) return nullptr;
  for (SingleSeasonData& s : *list)
    if (s.seasonId == season) return &s;
  return nullptr;
}

SingleSeasonTrackData* SeasonPassProgressDataController::GetTrackProgress(SingleSeasonData& season, int trackIndex) {
  if (!season.SeasonData) return nullptr;
  for (SingleSeasonTrackData& track : *season.SeasonData)
    if (track.TrackId == trackIndex) return &track;
  return nullptr;
}

SingleSeasonTrackData* SeasonPassProgressDataController::GetRelatedTrackData(int trackIndex) {
  auto& list = _held.Data.Progress;
  if (!list) return nullptr;
  const int active = ActiveSeasonId();
  // The search continues past a matching season that lacks the track, so a second entry for the
  // same season can still supply it.
  for (SingleSeasonData& season : *list)
    if (season.seasonId == active)
      if (SingleSeasonTrackData* track = GetTrackProgress(season, trackIndex)) return track;
  return nullptr;
}

bool SeasonPassProgressDataController::IsRewardClaimed(int trackIndex, int rewardIndex) {
  SingleSeasonData* season = GetPlayerProgressData(-1);
  if (!season) return false;
  SingleSeasonTrackData* track = GetTrackProgress(*season, trackIndex);
  // A step without a stored flag counts as unclaimed: with three flags, indexes 0 to 2 are read
  // from the list, while -1 and 3 give false.
  if (!track || !track->Progress || rewardIndex < 0 || static_cast<size_t>(rewardIndex) >= track->Progress->size())
    return false;
  return (*track->Progress)[static_cast<size_t>(rewardIndex)];
}
