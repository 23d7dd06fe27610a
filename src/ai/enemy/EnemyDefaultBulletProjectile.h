/*
 * Attack stores the aim and Shoot uses it after the delay, so both share one target position.
 */
#pragma once
// A straight shot aimed at height 1, fired `_attackAnimationDelay` after the call.
#include <string>

#include "ai/enemy/IEnemyAttack.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;

class EnemyDefaultBulletProjectile : public net::NetworkBehaviour, public IEnemyAttack {
 public:
  std::string _attackMissile;
  // Used only when there is no current target.
  float _missileRange = 2;
  float _attackAnimationDelay = 0.5f;

  void Attack() override;
  // Does nothing, so a shot already waiting out its delay still fires.
  void Stop() override {}
  engine::Vector3 TargetPosition() const { return _targetPosition; }

  void Spawned() override;

 private:
  engine::Routine Shoot();
  engine::Ref<EnemyAI> _relatedEnemy;
  engine::Vector3 _targetPosition{};
};
