#pragma once
// The aim point of aimed enemy attacks: the driving machine's target, else a point `missileRange`
// ahead of the enemy along its facing.
#include "platform/engine/Math.h"

class EnemyAI;

class EnemyAttackAim {
 public:
  static engine::Vector3 AimPoint(const EnemyAI& enemy, float missileRange);
};
