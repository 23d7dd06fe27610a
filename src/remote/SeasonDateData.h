#pragma once
// Record of the remote key "SeasonDateData": the season calendar, in list order.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct SeasonDate {
  int SeasonID = 0;
  std::string StartDate;  // "yyyy-MM-dd"
  std::string EndDate;    // "yyyy-MM-dd"; the season ends at 00:00 UTC of this day

  GAME_JSON_RECORD(SeasonDate, SeasonID, StartDate, EndDate)
};

struct SeasonDateData {
  std::vector<SeasonDate> SeasonDates;

  GAME_JSON_RECORD(SeasonDateData, SeasonDates)
};
