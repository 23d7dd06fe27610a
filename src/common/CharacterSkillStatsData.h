#pragma once
// A hero's stat sheet and the skills it may be offered at level-ups.
#include <vector>

#include "common/Stat.h"

struct CharacterSkillStatsData {
  Enums::CharacterType CharacterType = Enums::CharacterType::Robin;
  std::vector<Stat> Stats;
  std::vector<Enums::StatTypes> ObtainableSkills;
  std::vector<Enums::StatTypes> ObtainableSkillsCoop;

  // The first entry of that stat, or null.
  const Stat* FindStat(Enums::StatTypes type) const {
    for (const auto& s : Stats)
      if (s.StatTypes == type) return &s;
    return nullptr;
  }

  GAME_JSON_RECORD(CharacterSkillStatsData, CharacterType, Stats, ObtainableSkills, ObtainableSkillsCoop)
};
