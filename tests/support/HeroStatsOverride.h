#pragma once
// Include in exactly one source file of a test binary: its definition of GetStatValue stands in for
// the library's, reading the table of HeroStats.h.
#include <map>
#include <utility>

#include "HeroStats.h"
#include "heroes/SkillStatController.h"

namespace testsupport {
inline std::map<std::pair<const SkillStatController*, Enums::StatTypes>, float>& HeroStatTable() {
  static std::map<std::pair<const SkillStatController*, Enums::StatTypes>, float> table;
  return table;
}
void SetHeroStat(const SkillStatController* hero, Enums::StatTypes stat, float value) {
  HeroStatTable()[{hero, stat}] = value;
}
void ClearHeroStats() { HeroStatTable().clear(); }
}  // namespace testsupport

float SkillStatController::GetStatValue(Enums::StatTypes type) const {
  auto it = testsupport::HeroStatTable().find({this, type});
  return it == testsupport::HeroStatTable().end() ? 0.0f : it->second;
}
