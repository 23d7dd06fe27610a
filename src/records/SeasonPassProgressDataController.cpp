#include "records/SeasonPassProgressDataController.h"

#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::CloudDataConstants;

namespace {
SeasonPassProgressData EmptyRecord() {
  SeasonPassProgressData d;
  d.Progress = std::vector<SingleSeasonData>{};
  return d;
}
int RemoteActiveSeason() {
  auto* remote = RemoteConfigDataManager::Instance();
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
  bool progressLoaded = hub && hub->CloudDataResults.count(CloudDataConstants::CS_PlayerProgressData) > 0;
  if (progressLoaded && RemoteActiveSeason() != 0)
    SaveSeasonPassProgressData();
  else
    SetNewSeason();
}

void SeasonPassProgressDataController::SetNewSeason() {
  std::string season = std::to_string(RemoteActiveSeason());
  engine::Debug::Log("New season: {0}", season);
  if (auto* code = CloudCodeManager::Instance()) code->CloudCodeNewSeason(season);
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
  if (season == -1) season = ActiveSeasonId();
  auto& list = _held.Data.Progress;
  if (!list) return nullptr;
  for (SingleSeasonData& s : *list)
    if (s.seasonId == season) return &s;
  return nullptr;
}
