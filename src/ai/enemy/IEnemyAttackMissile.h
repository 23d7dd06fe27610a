#pragma once
// A just-spawned enemy missile, launched at a world point; `owner` is the firing enemy, credited as
// the attacker of every hit.
#include "platform/engine/Math.h"
#include "platform/net/NetworkObject.h"

class IEnemyAttackMissile {
 public:
  virtual ~IEnemyAttackMissile() = default;
  virtual void Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) = 0;
};
