/*
 * Plain record of one season's pictures, name and ids, read and written as JSON under its member
 * names.
 */
#pragma once
// One season of the season pass.
#include <string>

#include "platform/engine/Json.h"

struct SeasonData {
  std::string SeasonBannerImage;
  std::string SeasonInfoImage;
  std::string SeasonName;
  int SeasonNewCharacterId = 0;
  int SeasonOldCharacterId = 0;
  int SeasonId = 0;

  GAME_JSON_RECORD(SeasonData, SeasonBannerImage, SeasonInfoImage, SeasonName, SeasonNewCharacterId,
                   SeasonOldCharacterId, SeasonId)
};
