#include "records/PlayerStatsCloudDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

namespace {
::PlayerStatsData NewRecord() {
  ::PlayerStatsData d;
  d.InitialData = std::vector<int>{0};
  d.PlayerStats = std::vector<PlayerStatsSingleModeData>{};
  return d;
}
}  // namespace

PlayerStatsCloudDataController::PlayerStatsCloudDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerStatsData, "PlayerStatsData",
                            "Cloud save Player Stats data data fetch error: {0}") {
  _held.Data = NewRecord();
}

void PlayerStatsCloudDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  SetNewRecord(NewRecord());
  SavePlayerStatsData();
}

engine::Task<bool> PlayerStatsCloudDataController::SavePlayerStatsData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnPlayerStatsUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> PlayerStatsCloudDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome != RecordReadOutcome::Failed) CloudSaveController::OnPlayerStatsUpdated.Raise();
  co_return outcome;
}

namespace {
// InitialData[0], the hero-unlock baseline; 0 while the record has none.
int UnlockBaseline(const ::PlayerStatsData& data) {
  return data.InitialData && !data.InitialData->empty() ? data.InitialData->front() : 0;
}
}  // namespace

PlayerStatsSingleModeData& PlayerStatsCloudDataController::ModeEntry(::PlayerStatsData& data, int mode) {
  if (!data.PlayerStats) data.PlayerStats = std::vector<PlayerStatsSingleModeData>{};
  for (auto& entry : *data.PlayerStats)
    if (static_cast<int>(entry.Mode) == mode) return entry;
  PlayerStatsSingleModeData entry;
  entry.Mode = static_cast<CashRally::CashRallyTaskMode>(mode);
  entry.PrevData = std::vector<int>{0, 0, 0, 0};
  data.PlayerStats->push_back(entry);
  return data.PlayerStats->back();
}

int PlayerStatsCloudDataController::StartingData(::PlayerStatsData& data, CashRally::CashRallyTaskMode modeType,
                                                 CashRallyTaskTypes taskType) {
  const PlayerStatsSingleModeData& entry = ModeEntry(data, static_cast<int>(modeType));
  if (!entry.PrevData || entry.PrevData->size() != 4) return 0;
  const std::vector<int>& prev = *entry.PrevData;
  switch (taskType) {
    case CashRallyTaskTypes::Unlock:
    case CashRallyTaskTypes::Play:
      return prev[0];
    case CashRallyTaskTypes::Win:
      return prev[1];
    case CashRallyTaskTypes::TotalTrophy:
      return prev[2];
    case CashRallyTaskTypes::MaxTrophy:
      return prev[3];
    case CashRallyTaskTypes::UnlockHero:
      return UnlockBaseline(data);
  }
  return 0;
}

int PlayerStatsCloudDataController::CurrentProgress(::PlayerStatsData& data, CashRally::CashRallyTaskMode modeType,
                                                    CashRallyTaskTypes taskType) {
  int start = StartingData(data, modeType, taskType);
  if (modeType == CashRally::CashRallyTaskMode::All) return AllTypeProgress(data, taskType) - start;
  const PlayerStatsSingleModeData& entry = ModeEntry(data, static_cast<int>(modeType));
  if (!entry.PrevData || entry.PrevData->size() != 4) return 0;
  switch (taskType) {
    case CashRallyTaskTypes::Unlock:
    case CashRallyTaskTypes::Play:
      return entry.Play - start;
    case CashRallyTaskTypes::Win:
      return entry.Win - start;
    case CashRallyTaskTypes::TotalTrophy:
      return entry.TotalTrophy - start;
    case CashRallyTaskTypes::MaxTrophy:
      return entry.MaxTrophy - start;
    case CashRallyTaskTypes::UnlockHero:
      return data.UnlockedHero - UnlockBaseline(data);
  }
  return 0;
}

int PlayerStatsCloudDataController::AllTypeProgress(const ::PlayerStatsData& data, CashRallyTaskTypes taskType) {
  if (taskType == CashRallyTaskTypes::UnlockHero) return data.UnlockedHero;
  int sum = 0;
  if (!data.PlayerStats) return 0;
  for (const auto& e : *data.PlayerStats) {
    switch (taskType) {
      case CashRallyTaskTypes::Unlock:
      case CashRallyTaskTypes::Play:
        sum += e.Play;
        break;
      case CashRallyTaskTypes::Win:
        sum += e.Win;
        break;
      case CashRallyTaskTypes::TotalTrophy:
        sum += e.TotalTrophy;
        break;
      case CashRallyTaskTypes::MaxTrophy:
        sum += e.MaxTrophy;
        break;
      default:
        break;
    }
  }
  return sum;
}
