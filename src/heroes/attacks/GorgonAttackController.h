#pragma once
// The Gorgon strikes through a weapon object: with a visible enemy in range the attack animation
// plays, and 0.2 s over the animation's attack-speed multiplier later the hero turns to the nearest
// visible enemy of that check and spawns its melee weapon along its forward direction.
#include <string>

#include "heroes/attacks/RangedAttackController.h"

class GorgonAttackController : public RangedAttackController {
 public:
  std::string MeleeWeapon;

  void AttackEnded(const engine::Vector3& targetPos) override;
  int KillMonsterCount() const { return _killMonsterCount; }

 protected:
  void Launch() override;

 private:
  int _killMonsterCount = 0;
};
