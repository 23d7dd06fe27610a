#pragma once
// A world-aligned box blow half the attack range towards the aim point, 0.5 s after the call.
#include <string>

#include "ai/enemy/IEnemyAttack.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;

class EnemyDefaultAreaAttack : public net::NetworkBehaviour, public IEnemyAttack {
 public:
  std::string _attackMissile;
  float _missileRange = 2;
  std::string _playerLayerName = "Player";

  void Attack() override;
  void Stop() override {}
  engine::Vector3 TargetPosition() const { return _targetPosition; }
  // The box of one blow from `position` at `target` with attack range `range`: centre and half extents.
  static void BlowBox(const engine::Vector3& position, const engine::Vector3& target, float range,
                      engine::Vector3& centre, engine::Vector3& halfExtents);

  void Spawned() override;

 private:
  engine::Routine Blow();
  engine::Ref<EnemyAI> _relatedEnemy;
  engine::Vector3 _targetPosition{};
  int _playerLayer = 0;
};
