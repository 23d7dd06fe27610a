#pragma once
// "Player_Stats_Data": matches played and won and trophies gained per stats mode.
#include "common/Enums.h"
#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerStatsData.h"
#include "remote/CashRallyData.h"

class PlayerStatsCloudDataController : public CloudRecordController<::PlayerStatsData> {
 public:
  PlayerStatsCloudDataController();
  CloudPlayerStatsData& PlayerStatsData = _held;

  void Init(bool isExist) override;
  // Saves the whole record (awaitable); after a successful write raises OnPlayerStatsUpdated.
  engine::Task<bool> SavePlayerStatsData();
  // Re-read; raises OnPlayerStatsUpdated unless the read failed.
  engine::Task<RecordReadOutcome> UpdateData();

  // The entry of a stats mode; a missing one is appended with a zero baseline (not saved).
  PlayerStatsSingleModeData& GetModeData(int currentMode) { return ModeEntry(_held.Data, currentMode); }
  PlayerStatsSingleModeData& GetModeData(Enums::GameMode gameMode) { return GetModeData(ConverModeToInt(gameMode)); }
  // The stats mode a game mode counts under: HardcoreHunt, Try and every mode without a family of
  // its own count as Hunt.
  static int ConverModeToInt(Enums::GameMode gameMode);

  // The counting operations of the end-of-match panels.
  void TrophyGained(Enums::GameMode gameMode, int amount, bool saveData);
  void GameWon(Enums::GameMode gameMode, int amount);
  void GameCompleted(Enums::GameMode gameMode, bool isWon, int amount);
  void HeroUnlocked();
  // A claimed cash-rally task: every counter becomes the new baseline; saves.
  void ResetPreDataAfterTaskClaimed();
  // An empty record (no baseline of unlocked heroes, no modes); saves.
  void ResetData();
  // A cash-rally task's baseline and its progress since the baseline.
  int GetStartingData(CashRally::CashRallyTaskMode modeType, CashRallyTaskTypes taskType) {
    return StartingData(_held.Data, modeType, taskType);
  }
  int GetCurrentPRogress(CashRally::CashRallyTaskMode modeType, CashRallyTaskTypes taskType) {
    return CurrentProgress(_held.Data, modeType, taskType);
  }
  int GetAllTypeProgress(CashRallyTaskTypes taskType) const { return AllTypeProgress(_held.Data, taskType); }

  // The same rules on any copy of the record (the server checks cash-rally claims with them).
  static PlayerStatsSingleModeData& ModeEntry(::PlayerStatsData& data, int mode);
  static int StartingData(::PlayerStatsData& data, CashRally::CashRallyTaskMode modeType, CashRallyTaskTypes taskType);
  static int CurrentProgress(::PlayerStatsData& data, CashRally::CashRallyTaskMode modeType,
                             CashRallyTaskTypes taskType);
  static int AllTypeProgress(const ::PlayerStatsData& data, CashRallyTaskTypes taskType);
};
