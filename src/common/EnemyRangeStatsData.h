#pragma once
// An enemy's ranges in world units. Detect and lost ranges depend on the match mode: in SurvivorIO
// every enemy sees every hero, in the bounty hunt they see half as far again.
#include "common/Enums.h"

class EnemyRangeStatsData {
 public:
  float EnemyPrepareAttackRange = 0;
  float EnemtAttackRange = 0;

  float GetEnemyTargetDetectRange() const;  // for the current match mode
  float GetEnemyTargetLostRange() const;
  float GetEnemyTargetDetectRange(Enums::GameMode mode) const { return AdjustForMode(_enemyTargetDetectRange, mode); }
  float GetEnemyTargetLostRange(Enums::GameMode mode) const { return AdjustForMode(_enemyTargetLostRange, mode); }

  // The authored values, before the mode adjustment.
  float StoredTargetDetectRange() const { return _enemyTargetDetectRange; }
  float StoredTargetLostRange() const { return _enemyTargetLostRange; }
  void SetStoredRanges(float detect, float lost) {
    _enemyTargetDetectRange = detect;
    _enemyTargetLostRange = lost;
  }

  static float AdjustForMode(float stored, Enums::GameMode mode);

  GAME_JSON_RECORD(EnemyRangeStatsData, _enemyTargetDetectRange, _enemyTargetLostRange, EnemyPrepareAttackRange,
                   EnemtAttackRange)

 private:
  float _enemyTargetDetectRange = 0;
  float _enemyTargetLostRange = 0;
};
