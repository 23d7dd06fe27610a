#pragma once
// Include in exactly one source file of a test binary: SetHeroStat gives a hero exactly the stats set
// so far, through the stat controller's own sheet initialisation.
#include <map>

#include "HeroStats.h"
#include "common/CharacterSkillStatsData.h"
#include "heroes/Player.h"
#include "heroes/SkillStatController.h"

namespace testsupport {
inline std::map<const SkillStatController*, std::map<Enums::StatTypes, float>>& HeroStatTable() {
  static std::map<const SkillStatController*, std::map<Enums::StatTypes, float>> table;
  return table;
}
void SetHeroStat(const SkillStatController* hero, Enums::StatTypes stat, float value) {
  auto& stats = HeroStatTable()[hero];
  stats[stat] = value;
  CharacterSkillStatsData sheet;
  for (const auto& [type, v] : stats) sheet.Stats.push_back(Stat{type, v, 0, 0, 0});
  auto* controller = const_cast<SkillStatController*>(hero);
  controller->InitializeWith(controller->GetGameObject().GetComponent<Player>(), sheet);
}
void ClearHeroStats() { HeroStatTable().clear(); }
}  // namespace testsupport
