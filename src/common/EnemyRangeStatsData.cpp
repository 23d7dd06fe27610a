/*
 * Turns an enemy's authored detect and lost ranges into match ranges, taking the mode from
 * GameContext when the caller passes none.
 */
#include "common/EnemyRangeStatsData.h"

#include "common/GameContext.h"

float EnemyRangeStatsData::AdjustForMode(float stored, Enums::GameMode mode) {
  switch (mode) {
    case Enums::GameMode::SurvivorIO:
      // Ignores the stored value, so even 0 becomes 10000.
      return 10000.0f;
    case Enums::GameMode::BounterHunter:
      // A stored 8 becomes 12.
      return stored * 1.5f;
    default:
      return stored;
  }
}

float EnemyRangeStatsData::GetEnemyTargetDetectRange() const {
  return GetEnemyTargetDetectRange(GameContext::CurrentGameMode());
}
float EnemyRangeStatsData::GetEnemyTargetLostRange() const {
  return GetEnemyTargetLostRange(GameContext::CurrentGameMode());
}
