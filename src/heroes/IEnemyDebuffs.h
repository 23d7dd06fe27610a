#pragma once
// The debuffs a hero attack puts on an enemy (slow, fire, poison) for a number of seconds, with the
// hero as attacker. The enemy's debuff component implements it.
#include "platform/net/NetworkObject.h"

class IEnemyDebuffs {
 public:
  virtual ~IEnemyDebuffs() = default;
  virtual void RPC_EnemySlowed(net::NetworkObject* attacker, float stunTime) = 0;
  virtual void RPC_EnemyOnFire(net::NetworkObject* attacker, float stunTime) = 0;
  virtual void RPC_EnemyPoisoned(net::NetworkObject* attacker, float stunTime) = 0;
};
