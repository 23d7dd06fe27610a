#pragma once
// A hero's life: every enemy hit, hazard and heal in a match goes through these two remote calls.
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"

class PlayerLifeController : public net::NetworkBehaviour {
 public:
  // Enemy attacks, the life-leech aura, missiles and fire zones; `owner` is the attacker or none.
  void RPC_PlayerDamaged(int damage, net::NetworkObject* preEnemyHitEffect, net::NetworkObject* owner);
  // Heal sources: heal areas, kill heals, pickups, life-stealing attacks, the tutorial.
  void RPC_ChangePlayerLife(int lifeValue, bool isCharacterLifeSoundPlay);
};
