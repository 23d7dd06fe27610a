#pragma once
// How an enemy blow or missile resolves one object it hit: a hittable object first, then a hero,
// then an enemy the ally rule lets it hurt.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

class EnemyHitOrder {
 public:
  enum class AllyRule {
    HitAlliesOnly,     // area blows and missiles: only allied enemies take damage
    HitOtherSideOnly,  // melee blows: an enemy whose side differs from the attacker's
  };
  enum class Resolved { Nothing, Hittable, Hero, Enemy };

  // Raised for every hit a hero took from an enemy attack: (hero object, damage, attacker).
  static inline engine::Event<engine::GameObject*, int, net::NetworkObject*> OnHeroHit;

  static Resolved Resolve(engine::GameObject* hit, int damage, net::NetworkObject* hitEffect,
                          net::NetworkObject* attacker, AllyRule rule, bool attackerIsAlly);
};
