#pragma once
// How a hero weapon resolves one object it hit. Each weapon names its own order: which contract it
// tries first and what it skips. Every hit that deals damage is announced on HeroAttackEvents.
#include "common/Enums.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

class AttackHitDispatch {
 public:
  enum class Order {
    HittableFirst,  // IHittable, else the enemy's life controller
    LifeFirst,      // the life controller on the object, else IHittable
    EnemyFirst,     // an enemy through its own life controller, else IHittable
    EnemyOnly,      // only an enemy whose networked object is valid; anything else is ignored
  };
  enum class PulseRule {
    SkipWithoutLife,  // objects without a life controller are left out
    KeepWithoutLife,  // they still take damage through IHittable
  };
  enum class Result { Nothing, Hittable, Enemy };

  // The damage goes in with the hero's networked object as attacker and no summon.
  static Result Hit(engine::GameObject* target, int damage, net::NetworkObject* attacker, Order order);
  // One pulse of a damage area on one object: an enemy gets the debuff for the given seconds, then
  // the damage; another object with IHittable the damage only.
  static Result Pulse(engine::GameObject* target, int damage, net::NetworkObject* attacker, Enums::DebuffTypes debuff,
                      float debuffSeconds, PulseRule rule);
};
