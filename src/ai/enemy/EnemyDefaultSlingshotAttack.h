/*
 * The aim is fixed in Attack and read by Shoot after the wait; a later Attack overwrites it.
 */
#pragma once
// A lobbed shot at the aim point 0.5 s after the call, without sound.
#include <string>

#include "ai/enemy/IEnemyAttack.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;

class EnemyDefaultSlingshotAttack : public net::NetworkBehaviour, public IEnemyAttack {
 public:
  std::string _attackMissile;
  // Distance of the fallback aim point, not a limit on how far a target may be.
  float _missileRange = 2;

  void Attack() override;
  // Does nothing, so a pending shot is not cancelled.
  void Stop() override {}
  EnemyAI* GetRelatedEnemy() const { return _relatedEnemy.Get(); }
  engine::Vector3 TargetPosition() const { return _targetPosition; }

  void Spawned() override;

 private:
  engine::Routine Shoot();
  engine::Ref<EnemyAI> _relatedEnemy;
  engine::Vector3 _targetPosition{};
};
