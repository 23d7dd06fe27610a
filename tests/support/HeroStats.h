#pragma once
// Test-only hero stats: until the stat table can be set through SkillStatController itself, the
// test binaries that include HeroStatsOverride.h (once each) answer GetStatValue from this table.
#include "common/Enums.h"

class SkillStatController;

namespace testsupport {
void SetHeroStat(const SkillStatController* hero, Enums::StatTypes stat, float value);
void ClearHeroStats();
}  // namespace testsupport
