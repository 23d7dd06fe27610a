/*
 * Describes the look of the shop sections, one record per section type, wrapped in a list that
 * converts to and from JSON as a whole. Member names double as JSON field names, so renaming one
 * breaks data already saved.
 */
#pragma once
// How each shop section is drawn.
#include <string>
#include <vector>

#include "common/Enums.h"

struct ShopContentUIData {
  Enums::ShopContentType ContentType = Enums::ShopContentType::Daily;
  int ContentBanner = 0;
  std::vector<int> SpecialIcons;
  std::vector<int> ActiveMoreTitle;
  std::string ContentTitle;
  std::string TimeMessage;
  int LineCreateCount = 0;
  float LineCount = 0;

  GAME_JSON_RECORD(ShopContentUIData, ContentType, ContentBanner, SpecialIcons, ActiveMoreTitle, ContentTitle,
                   TimeMessage, LineCreateCount, LineCount)
};

struct ShopContentUIDatas {
  std::vector<ShopContentUIData> ShopContentUIDataList;

  // Returns the same text it puts on the clipboard.
  std::string CopyJson() const;

  GAME_JSON_RECORD(ShopContentUIDatas, ShopContentUIDataList)
};
