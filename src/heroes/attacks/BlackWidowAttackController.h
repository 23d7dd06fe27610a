#pragma once
// The web-throwing hero: the range check and delay of the ranged attack, then one web laid right
// under the nearest visible enemy, at the hero's height.
#include <string>

#include "heroes/attacks/RangedAttackController.h"

class BlackWidowAttackController : public RangedAttackController {
 public:
  std::string AttackMissile;

 protected:
  void Launch() override;
};
