#pragma once
// A Noirsan chakram: a straight projectile that hits each enemy once per flight, with the damage of
// its hero's mark (the mark and its stacks live on the hero's controller, shared by all its
// chakrams), then jumps on while the owner's Ricochet allows to the nearest other visible enemy
// within 3 that it has not hit yet.
#include "heroes/attacks/ArrowMissile.h"

class EnemyAIHealhBar;

class ChakramWeapon : public ArrowMissile {
 public:
  // Shows or hides the infection icon of an enemy's health bar, for the local owner only; a bar
  // that is gone is left alone.
  void RPC_EnfectedIcon(EnemyAIHealhBar* enemyAIHealhBar, bool isActive);

  // The stacks this chakram applied at its last enemy hit.
  int DamageCount() const { return _damageCount; }

  void ResetState() override;

 protected:
  void CheckPlayerHit() override;
  void CheckRichocetJumps() override;

 private:
  static EnemyAIHealhBar* HealthBarOf(net::NetworkObject* enemy);
  int _damageCount = 0;
};
