/*
 * Groups refresh entries into separate lists by content type, where an entry pairs saved content
 * and a time with the recurrence it belongs to. The lists start empty, so a reader cannot count on
 * an entry for a given recurrence.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"
#include "records/CloudData.h"

// The content generated at a list's last refresh, for one period.
struct CS_RefreshData {
  std::optional<std::string> RefreshSaveData;
  // Kept as text and absent in a new entry, so check it before parsing.
  std::optional<std::string> RefreshTime;
  Enums::Recurrence Recurrence = Enums::Recurrence::General;
  int RefreshCount = 0;
  GAME_JSON_RECORD(CS_RefreshData, RefreshSaveData, RefreshTime, Recurrence, RefreshCount)
};

// "Player_Refresh_Data": one list per content type (Enums::RefreshTypes order).
struct PlayerRefreshData {
  std::vector<CS_RefreshData> ShopRefreshData;
  std::vector<CS_RefreshData> BestiaryRefreshData;
  std::vector<CS_RefreshData> QuestRefreshData;
  std::vector<CS_RefreshData> SeasonPassRefreshData;
  std::vector<CS_RefreshData> RewardLadderRefreshData;
  // Repeats the member names, so a renamed or added list has to be changed here too.
  GAME_JSON_RECORD(PlayerRefreshData, ShopRefreshData, BestiaryRefreshData, QuestRefreshData, SeasonPassRefreshData,
                   RewardLadderRefreshData)
};

using CloudPlayerRefreshData = CloudData<PlayerRefreshData>;
