#pragma once
// An enemy as a hero's attack sees it: its life (the entry of every hit) and its debuffs. The
// enemy's root component implements it; heroes sit below the enemies in the folder order.
#include "platform/net/NetworkObject.h"

class IEnemyDebuffTarget;
class IEnemyHitSource;

class IAttackableEnemy {
 public:
  virtual ~IAttackableEnemy() = default;
  // The enemy's life controller, or null.
  virtual IEnemyHitSource* EnemyLife() const = 0;
  // The enemy's debuff controller, or null.
  virtual IEnemyDebuffTarget* EnemyDebuffs() const = 0;
  // The enemy's networked object, while the simulation holds it.
  virtual net::NetworkObject* EnemyObject() const = 0;
};
