#pragma once
// The debuffs a hero's attack may put on an enemy (its debuff controller implements it).
#include "platform/net/NetworkObject.h"

class IEnemyDebuffTarget {
 public:
  virtual ~IEnemyDebuffTarget() = default;
  virtual void RPC_EnemySlowed(net::NetworkObject* attacker, float stunTime) = 0;
  virtual void RPC_EnemyOnFire(net::NetworkObject* attacker, float stunTime) = 0;
  virtual void RPC_EnemyPoisoned(net::NetworkObject* attacker, float stunTime) = 0;
};
