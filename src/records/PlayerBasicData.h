/*
 * Groups a player's name, running totals, wheel spin values and tutorial flags into one record,
 * with the flags nested as an optional part of their own.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// The menu and match tutorial flags; the last one is spelled without a "d".
struct PlayerTutorialProgressData {
  bool IsGamePlayCompleted = false;
  bool IsPlayerNameCompleted = false;
  bool IsFirstMatchCompleted = false;
  bool IsBestiaryCompleted = false;
  bool IsWalletCompleted = false;
  bool IsTrophyCompleted = false;
  bool IsSeasonPassCompleted = false;
  bool IsCoopEventCompleted = false;
  bool IsSurviveStateCompleted = false;
  bool IsBountyHuntStateCompleted = false;
  bool IsPiggyTutorialComplete = false;
  GAME_JSON_RECORD(PlayerTutorialProgressData, IsGamePlayCompleted, IsPlayerNameCompleted, IsFirstMatchCompleted,
                   IsBestiaryCompleted, IsWalletCompleted, IsTrophyCompleted, IsSeasonPassCompleted,
                   IsCoopEventCompleted, IsSurviveStateCompleted, IsBountyHuntStateCompleted, IsPiggyTutorialComplete)
};

// "Player_Basic_Data"
struct PlayerBasicData {
  // No value means no name is held, which is distinct from an empty name.
  std::optional<std::string> PlayerName;
  int TotalSessionCount = 0;
  // PlayerPrefsManager reads and writes this count through TotalPlayedMatchCount, straight in the
  // held record.
  int TotalPlayedMatch = 0;
  int TotalConnectionLost = 0;
  int PremiumWheelSpinValue = 0;
  int MegaCashWheelSpinValue = 0;
  int PiggyWheelSpinValue = 0;
  // The whole group may be absent, so check it before reading a flag; that state differs from a
  // group with its flags false.
  std::optional<PlayerTutorialProgressData> TutorialProgressData;
  int IsResetUSD = 0;
  GAME_JSON_RECORD(PlayerBasicData, PlayerName, TotalSessionCount, TotalPlayedMatch, TotalConnectionLost,
                   PremiumWheelSpinValue, MegaCashWheelSpinValue, PiggyWheelSpinValue, TutorialProgressData, IsResetUSD)
};

using CloudPlayerBasicData = CloudData<PlayerBasicData>;
