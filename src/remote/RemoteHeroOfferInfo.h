#pragma once
// Record of the remote key "RemoteHeroOfferInfo_2": hero offers by mode and play count.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"

struct HeroOfferInfo {
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  int MatchCount = 0;
  int HeroId = 0;
  std::string HeroKey;  // shop item key of the hero; "" means no offer
  bool IsRewarded = false;

  GAME_JSON_RECORD(HeroOfferInfo, GameMode, MatchCount, HeroId, HeroKey, IsRewarded)
};

struct RemoteHeroOfferInfo {
  std::vector<HeroOfferInfo> HeroOffers;

  GAME_JSON_RECORD(RemoteHeroOfferInfo, HeroOffers)
};
