#pragma once
// One selectable skill: its card texts and pictures and the stats a pick changes.
#include <string>
#include <vector>

#include "common/Stat.h"

struct SkillData {
  std::string NameKey;
  std::string DescriptionKey;
  std::vector<std::string> SkillImage;  // one per upgrade level shown; [0] always used
  Enums::StatTypes StatType = Enums::StatTypes::Range;
  std::vector<Stat> PassiveStats;

  GAME_JSON_RECORD(SkillData, NameKey, DescriptionKey, SkillImage, StatType, PassiveStats)
};
