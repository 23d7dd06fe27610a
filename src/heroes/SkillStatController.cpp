#include "heroes/SkillStatController.h"

// The stat table, growth and skill picks come with the stats work; until then a hero has no stat.
float SkillStatController::GetStatValue(Enums::StatTypes) const { return 0.0f; }
