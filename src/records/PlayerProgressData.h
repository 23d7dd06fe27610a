/*
 * Plain integers of the progress record, zero until set, with a JSON list that names the same
 * members.
 */
#pragma once
#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Progress_Data"
struct PlayerProgressData {
  int SelectedHero = 0;
  // PlayerProgressCloudSaveDataController leaves this field alone and uses the local preference
  // for the mode.
  int SelectedMode = 0;
  int Level = 0;
  int XP = 0;
  int ActiveSeasonID = 0;
  int LoginDaysCount = 0;
  GAME_JSON_RECORD(PlayerProgressData, SelectedHero, SelectedMode, Level, XP, ActiveSeasonID, LoginDaysCount)
};

using CloudPlayerProgressData = CloudData<PlayerProgressData>;
