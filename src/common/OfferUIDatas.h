#pragma once
// How each offer pop-up looks and which shop items it shows.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct OfferContentUIData {
  int offerType = 0;  // the offer manager's OfferType value
  std::string BannerSprite;
  std::string PanelSprite;
  std::string BgSprite;
  std::vector<std::string> OfferTextKeys;
  std::vector<std::string> Keys;  // shop item keys
  std::vector<int> OpenIndexes;   // the card slot of each key

  GAME_JSON_RECORD(OfferContentUIData, offerType, BannerSprite, PanelSprite, BgSprite, OfferTextKeys, Keys, OpenIndexes)
};

struct OfferUIDatas {
  std::vector<OfferContentUIData> OfferUIDataList;

  GAME_JSON_RECORD(OfferUIDatas, OfferUIDataList)
};
