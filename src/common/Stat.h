#pragma once
// One hero stat of a stat sheet or of a skill's passive effects.
#include "common/Enums.h"

struct Stat {
  Enums::StatTypes StatTypes = Enums::StatTypes::Range;
  float BaseValue = 0;
  float BoostValue = 0;    // added per pick
  float BoostPercent = 0;  // fraction added per pick
  int MaxCount = 0;        // how often the skill may be picked in a match

  GAME_JSON_RECORD(Stat, StatTypes, BaseValue, BoostValue, BoostPercent, MaxCount)
};
