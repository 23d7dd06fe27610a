#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// One owned hero; ID is the hero id as decimal text ("null" marks a hero without an entry).
struct HeroProgress {
  std::optional<std::string> ID;
  int Level = 0;
  int Token = 0;
  GAME_JSON_RECORD(HeroProgress, ID, Level, Token)
};

// "Player_Character_Data"
struct HeroesProgressData {
  std::vector<HeroProgress> CharacterProgressDatas;
  GAME_JSON_RECORD(HeroesProgressData, CharacterProgressDatas)
};

using CloudHeroProgressData = CloudData<HeroesProgressData>;
