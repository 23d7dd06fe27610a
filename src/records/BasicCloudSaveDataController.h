#pragma once
// "Player_Basic_Data": the player's name, app-start, match and connection-loss counters, the wheels'
// positions in their preset sequences, the tutorial flags and the one-off USD reset marker.
#include <string>

#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/PlayerBasicData.h"

class BasicCloudSaveDataController : public CloudRecordController<PlayerBasicData> {
 public:
  BasicCloudSaveDataController();
  CloudPlayerBasicData& BasicData = _held;

  // Loads or creates the record, counts the app start, applies the Google rule and saves.
  void Init(bool isExist) override;
  // Saves the whole record; raises no event.
  engine::Task<bool> SavePlayerBasicData();
  // Re-read; raises no event.
  engine::Task<RecordReadOutcome> UpdateData();

  // Sets the name and raises OnBasicCloudDataUpdated; no save.
  void SetPlayerBasicData(const std::string& name);
  std::string GetPlayerBasicData() const { return _held.Data.PlayerName.value_or(""); }
  // The first unfinished tutorial step: -1 .. 7, or 8 when all nine tested flags are set.
  int GetTutorialState() const;
  void IncreasePlayerSessionCount() { _held.Data.TotalSessionCount += 1; }
  // A player signed in with Google counts as having played and named already.
  void ApplyBasicDataRules();
  // Keeps the copy; a record without flags gets an all-false set.
  void SetCloudData(const PlayerBasicData& raw) override;

  // Flag setters: each sets one flag, saves nothing and raises nothing.
  void SetGameplayCompleted() { Flags().IsGamePlayCompleted = true; }
  void SetPlayerNameCompleted() { Flags().IsPlayerNameCompleted = true; }
  void SetFirstMatchCompleted() {
    if (!Flags().IsFirstMatchCompleted) Flags().IsFirstMatchCompleted = true;
  }
  void SetBestiaryCompleted() { Flags().IsBestiaryCompleted = true; }
  void SetWalletCompleted() { Flags().IsWalletCompleted = true; }
  void SetTrophyCompleted() { Flags().IsTrophyCompleted = true; }
  void SetSeasonPassCompleted() { Flags().IsSeasonPassCompleted = true; }
  void SetCoopEventCompleted() { Flags().IsCoopEventCompleted = true; }
  void SetSurviveEventCompleted() { Flags().IsSurviveStateCompleted = true; }
  void SetIceSurviveEventCompleted() { Flags().IsBountyHuntStateCompleted = true; }
  void SetPiggyEventCompleted() { Flags().IsPiggyTutorialComplete = true; }
  // The record has no cash-rally flag: only logs.
  void SetCashRallyCompleted();

  // "Player " and a whole number drawn from 0 to 9105.
  static std::string NewDefaultName();

 private:
  PlayerTutorialProgressData& Flags();
  static PlayerBasicData NewRecord();
};
