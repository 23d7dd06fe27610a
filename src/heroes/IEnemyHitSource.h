#pragma once
// An enemy as a hero's life sees the attacker of a hit: its design record (the hero's last hitter)
// and its damage entry (reflected damage, hero attacks). The enemy's life component implements it.
#include "platform/net/NetworkObject.h"

struct SingleEnemyData;

class IEnemyHitSource {
 public:
  virtual ~IEnemyHitSource() = default;
  virtual const SingleEnemyData* HitterEnemyData() const = 0;
  virtual void RPC_EnemyDamaged(net::NetworkObject* attacker, int damage, net::NetworkObject* summonAttacker) = 0;
  // The enemy is stunned (a summon's blow).
  virtual void RPC_EnemyStunned() = 0;
};
