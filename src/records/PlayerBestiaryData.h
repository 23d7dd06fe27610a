/*
 * Pairs a hunt count with a claim count per enemy type and keeps three independent lists of such
 * entries, which start empty.
 */
#pragma once
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"
#include "records/CloudData.h"

struct CS_BestiaryData {
  int HuntCount = 0;
  int ClaimCount = 0;
  // An entry built without a type reads as Puffo, so set this on adding one.
  Enums::EnemyName EnemyType = Enums::EnemyName::Puffo;
  GAME_JSON_RECORD(CS_BestiaryData, HuntCount, ClaimCount, EnemyType)
};

// "Player_Bestiary_Data": lifetime, daily and weekly kill counts.
struct PlayerBestiaryData {
  std::vector<CS_BestiaryData> BestiaryGeneralData;
  std::vector<CS_BestiaryData> BestiaryDailyData;
  std::vector<CS_BestiaryData> BestiaryWeeklyData;
  GAME_JSON_RECORD(PlayerBestiaryData, BestiaryGeneralData, BestiaryDailyData, BestiaryWeeklyData)
};

using CloudPlayerBestiaryData = CloudData<PlayerBestiaryData>;
