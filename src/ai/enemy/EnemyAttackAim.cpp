/*
 * The aim is read once, at the call; a missing target source and a source without a target both
 * use the point ahead.
 */
#include "ai/enemy/EnemyAttackAim.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/IEnemyTargetSource.h"

engine::Vector3 EnemyAttackAim::AimPoint(const EnemyAI& enemy, float missileRange) {
  if (IEnemyTargetSource* source = enemy.TargetSource())
    if (engine::Transform* target = source->CurrentTarget()) return target->GetPosition();
  const engine::Transform& t = enemy.GetTransform();
  return t.GetPosition() + t.Forward() * missileRange;
}
