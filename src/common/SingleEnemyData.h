/*
 * Holds the authored values of one enemy kind as a JSON record, with two small tests that derive
 * behaviour from the numbers. Wave entries point at these records without owning them, so a record
 * must stay at its address while a wave refers to it.
 */
#pragma once
// One enemy kind.
#include <string>

#include "common/EnemyRangeStatsData.h"

struct SingleEnemyData {
  std::string EnemyImage;
  std::string EnemyName;
  std::string EnemyPrefab;  // networked enemy template
  Enums::EnemyType EnemyStyleType = Enums::EnemyType::Standart;
  Enums::MissileType missileType = Enums::MissileType::DirectShot;
  // The kind's identity, which wave entries name; despite the member's name its type is EnemyName,
  // while EnemyType values sit in EnemyStyleType.
  Enums::EnemyName EnemyType = Enums::EnemyName::Puffo;
  Enums::XPStarTypes RewardStarType = Enums::XPStarTypes::None;
  Enums::EnemyZone EnemyZone = Enums::EnemyZone::Forest;
  Enums::AttackRangeTypes attackRange = Enums::AttackRangeTypes::Melee;
  float ActivationDelay = 0;
  float DeadDelayTime = 0;
  EnemyRangeStatsData EnemyRangeStats;
  float EnemySpeed = 0;  // seconds between attacks
  float EnemyDamage = 0;
  float EnemyMoveSpeed = 0;
  int EnemyHealth = 0;

  // Zero or less means there is no attack interval, so a record that leaves EnemySpeed at its
  // default counts as idle.
  bool IsIdleAttacker() const { return EnemySpeed <= 0; }
  bool CanMove() const { return EnemyMoveSpeed > 0; }

  GAME_JSON_RECORD(SingleEnemyData, EnemyImage, EnemyName, EnemyPrefab, EnemyStyleType, missileType, EnemyType,
                   RewardStarType, EnemyZone, attackRange, ActivationDelay, DeadDelayTime, EnemyRangeStats, EnemySpeed,
                   EnemyDamage, EnemyMoveSpeed, EnemyHealth)
};
