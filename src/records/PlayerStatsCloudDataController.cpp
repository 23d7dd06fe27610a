/*
 * Counts plays, wins and trophies per stats mode and measures cash-rally progress as the current
 * counter minus a stored baseline. Counting methods find or append the mode's entry in the held
 * record, add with saturation and usually start a save. ResetPreDataAfterTaskClaimed copies the
 * counters into the baseline, which makes later progress start from there. The static methods
 * apply the same rules to any record passed in, and looking up a mode may append to that record.
 */
#include "records/PlayerStatsCloudDataController.h"

#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

namespace {
::PlayerStatsData NewRecord() {
  ::PlayerStatsData d;
  // One element, because element 0 is the baseline for unlocked heroes.
  d.InitialData = std::vector<int>{0};
  d.PlayerStats = std::vector<PlayerStatsSingleModeData>{};
  return d;
}
}  // namespace

PlayerStatsCloudDataController::PlayerStatsCloudDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerStatsData, "PlayerStatsData",
                            "Cloud save Player Stats data data fetch error: {0}") {
  // Set at construction so the held record has its baseline and mode list even before Init runs.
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
// A double holds the sum of two 32-bit ints exactly, so 2147483647 + 1 does not overflow before
// the saturating conversion.
int Add(int a, int b) { return engine::SaturatingToInt(static_cast<double>(a) + b); }
}  // namespace

int PlayerStatsCloudDataController::ConverModeToInt(Enums::GameMode gameMode) {
  switch (gameMode) {
    case Enums::GameMode::Coop:
      return static_cast<int>(CashRally::CashRallyTaskMode::Coop);
    case Enums::GameMode::SurvivorIO:
      return static_cast<int>(CashRally::CashRallyTaskMode::Survive);
    case Enums::GameMode::BounterHunter:
      return static_cast<int>(CashRally::CashRallyTaskMode::BountyHunt);
    default:
      return static_cast<int>(CashRally::CashRallyTaskMode::Hunt);
  }
}

void PlayerStatsCloudDataController::TrophyGained(Enums::GameMode gameMode, int amount, bool saveData) {
  PlayerStatsSingleModeData& entry = GetModeData(gameMode);
  entry.TotalTrophy = Add(entry.TotalTrophy, amount);
  // The maximum is the largest single gain, not the largest total: with a total of 50 and a
  // maximum of 20, a gain of 30 gives 80 and 30.
  if (entry.MaxTrophy < amount) entry.MaxTrophy = amount;
  // With saveData false the change stays in memory until a later save writes the whole record.
  if (saveData) SavePlayerStatsData();
}

void PlayerStatsCloudDataController::GameWon(Enums::GameMode gameMode, int amount) {
  PlayerStatsSingleModeData& entry = GetModeData(gameMode);
  // Adds the win without a play. GameCompleted with isWon counts the win itself, so calling both
  // for one match would count it twice.
  entry.Win = Add(entry.Win, amount);
  SavePlayerStatsData();
}

void PlayerStatsCloudDataController::GameCompleted(Enums::GameMode gameMode, bool isWon, int amount) {
  PlayerStatsSingleModeData& entry = GetModeData(gameMode);
  if (isWon) entry.Win = Add(entry.Win, amount);
  entry.Play = Add(entry.Play, amount);
  SavePlayerStatsData();
}

void PlayerStatsCloudDataController::HeroUnlocked() {
  _held.Data.UnlockedHero = Add(_held.Data.UnlockedHero, 1);
  SavePlayerStatsData();
}

void PlayerStatsCloudDataController::ResetPreDataAfterTaskClaimed() {
  ::PlayerStatsData& d = _held.Data;
  // A record without a baseline array gets one, so the unlock baseline has its element 0.
  if (!d.InitialData || d.InitialData->empty())
    d.InitialData = std::vector<int>{d.UnlockedHero};
  else
    d.InitialData->front() = d.UnlockedHero;
  // The order must match the indexes StartingData reads. With Play at 12 the baseline becomes 12
  // and progress 0; after one more match progress is 13 - 12 = 1.
  if (d.PlayerStats)
    for (PlayerStatsSingleModeData& e : *d.PlayerStats)
      e.PrevData = std::vector<int>{e.Play, e.Win, e.TotalTrophy, e.MaxTrophy};
  SavePlayerStatsData();
}

void PlayerStatsCloudDataController::ResetData() {
  ::PlayerStatsData fresh;
  // InitialData stays absent, which UnlockBaseline reads as 0, while the mode list exists and is
  // empty.
  fresh.PlayerStats = std::vector<PlayerStatsSingleModeData>{};
  _held.Data = std::move(fresh);
  SavePlayerStatsData();
}

namespace {
// InitialData[0], the hero-unlock baseline; 0 while the record has none.
int UnlockBaseline(const ::PlayerStatsData& data) {
  return data.InitialData && !data.InitialData->empty() ? data.InitialData->front() : 0;
}
}  // namespace

// Works on the integer value of the mode. The returned reference points into the vector, so a
// later call that appends another mode can invalidate it.
PlayerStatsSingleModeData& PlayerStatsCloudDataController::ModeEntry(::PlayerStatsData& data, int mode) {
  if (!data.PlayerStats) data.PlayerStats = std::vector<PlayerStatsSingleModeData>{};
  for (auto& entry : *data.PlayerStats)
    if (static_cast<int>(entry.Mode) == mode) return entry;
  PlayerStatsSingleModeData entry;
  entry.Mode = static_cast<CashRally::CashRallyTaskMode>(mode);
  // Four zeros, because StartingData and CurrentProgress accept a baseline only when it has
  // exactly four elements.
  entry.PrevData = std::vector<int>{0, 0, 0, 0};
  data.PlayerStats->push_back(entry);
  return data.PlayerStats->back();
}

int PlayerStatsCloudDataController::StartingData(::PlayerStatsData& data, CashRally::CashRallyTaskMode modeType,
                                                 CashRallyTaskTypes taskType) {
  const PlayerStatsSingleModeData& entry = ModeEntry(data, static_cast<int>(modeType));
  // A missing or wrongly sized baseline ends here, before the switch, so the hero-unlock baseline
  // is reported as 0 as well.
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
  // Runs before the entry reference below is taken, since this call may append to the list. After
  // it the mode's entry exists, and the second lookup only finds it.
  int start = StartingData(data, modeType, taskType);
  // All takes its current figure from the sum over the entries: 7 plays in Hunt and 3 in Coop give
  // 10 before the start is subtracted.
  if (modeType == CashRally::CashRallyTaskMode::All) return AllTypeProgress(data, taskType) - start;
  const PlayerStatsSingleModeData& entry = ModeEntry(data, static_cast<int>(modeType));
  // Without a usable baseline progress is 0, not the full counter, even when Play is 12.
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
  // Heroes are counted once for the whole record, so this answer comes before the mode list is
  // looked at.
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
        // The modes' maxima are added together: 30 in one mode and 20 in another give 50.
        sum += e.MaxTrophy;
        break;
      default:
        break;
    }
  }
  return sum;
}
