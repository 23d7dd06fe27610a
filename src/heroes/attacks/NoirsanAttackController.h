#pragma once
// Noirsan's attack: the ranged fan of chakrams; the hero marks one enemy at a time. The first
// chakram hit on an enemy marks it (its health bar shows an infection icon to the local owner);
// each further hit on the marked enemy adds a stack, up to three, each raising that hit's damage by
// a compounding 20 %. A hit on another enemy moves the mark and starts again from no stack.
#include "heroes/attacks/DefaultRangeAttackContoller.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkObject.h"

class NoirsanAttackController : public DefaultRangeAttackContoller {
 public:
  static constexpr int MaxStacks = 3;

  // The mark after a chakram hit on this enemy: the stacks that hit counts with (0 for a new mark).
  // `previousMark` is set to the enemy that lost the mark, when there was another one.
  int MarkHit(net::NetworkObject* enemy, engine::Ref<net::NetworkObject>& previousMark);
  // base, then stacks times: += (int)(20 % of the running value).
  static int StackedDamage(int base, int stacks);

  net::NetworkObject* TargetEnemy() const { return _targetEnemy.Get(); }
  int DamageCount() const { return _damageCount; }

  void ResetState() override;

 private:
  engine::Ref<net::NetworkObject> _targetEnemy;
  int _damageCount = 0;
};
