#pragma once
// Test-only hero stats: the test binaries that include HeroStatsOverride.h (once each) set a
// hero's stats through its stat controller.
#include "common/Enums.h"

class SkillStatController;

namespace testsupport {
void SetHeroStat(const SkillStatController* hero, Enums::StatTypes stat, float value);
void ClearHeroStats();
}  // namespace testsupport
