/*
 * Describes the stats record: an account-wide hero count plus a list of per-mode counters, with
 * the baselines stored beside the counters they are compared with.
 */
#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"
#include "remote/CashRallyTaskMode.h"

// Counters of one stats mode; PrevData is the cash-rally baseline [Play, Win, TotalTrophy, MaxTrophy].
struct PlayerStatsSingleModeData {
  CashRally::CashRallyTaskMode Mode = CashRally::CashRallyTaskMode::Hunt;
  int MaxTrophy = 0;
  int TotalTrophy = 0;
  int Win = 0;
  int Play = 0;
  // Progress code uses it only with exactly four elements in the order above; otherwise the
  // baseline and progress read as 0.
  std::optional<std::vector<int>> PrevData;
  GAME_JSON_RECORD(PlayerStatsSingleModeData, Mode, MaxTrophy, TotalTrophy, Win, Play, PrevData)
};

// "Player_Stats_Data"
struct PlayerStatsData {
  int UnlockedHero = 0;
  // Only element 0 is used, as the baseline for UnlockedHero.
  std::optional<std::vector<int>> InitialData;
  // May be absent; ModeEntry creates the list on first lookup.
  std::optional<std::vector<PlayerStatsSingleModeData>> PlayerStats;
  GAME_JSON_RECORD(PlayerStatsData, UnlockedHero, InitialData, PlayerStats)
};

using CloudPlayerStatsData = CloudData<PlayerStatsData>;
