#pragma once
// Record of the remote key "RemoteHeroOfferInfo_2": hero offers by mode and play count.
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"

struct HeroOfferInfo {
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  int MatchCount = 0;
  int HeroId = 0;
  bool IsRewarded = false;

  GAME_JSON_RECORD(HeroOfferInfo, GameMode, MatchCount, HeroId, IsRewarded)
};

struct RemoteHeroOfferInfo {
  std::vector<HeroOfferInfo> HeroOffers;

  GAME_JSON_RECORD(RemoteHeroOfferInfo, HeroOffers)
};
