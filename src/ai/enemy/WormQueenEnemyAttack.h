#pragma once
// The worm queen's attack: each call lobs a plain missile at the target hero and, half a second
// later, plants a worm between the queen and the hero. A queen keeps at most two worms; a dying
// worm still counts until its dying is over.
#include <string>

#include "ai/enemy/IEnemyAttack.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;

class WormQueenEnemyAttack : public net::NetworkBehaviour, public IEnemyAttack {
 public:
  std::string _attackMissile;       // the worm
  std::string _attackMissileBasic;  // the plain missile
  float _missileRange = 2;

  void Attack() override;
  void Stop() override {}
  void WormDestroyed() { --_currentWormCount; }
  int CurrentWormCount() const { return _currentWormCount; }
  engine::Vector3 WormPoint() const { return _targetPosition; }

  void Spawned() override;
  void ResetState() override { _currentWormCount = 0; }

 private:
  engine::Routine AttackRoutine();

  engine::Ref<EnemyAI> _relatedEnemy;
  int _currentWormCount = 0;
  engine::Vector3 _targetPosition{};
  engine::Vector3 _playerTargetPosition{};
};
