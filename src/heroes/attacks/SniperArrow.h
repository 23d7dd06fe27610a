#pragma once
// The arrow that hits once, harder the farther the enemy stands from its owner: Damage c plus the
// integer part of distance x c. It never jumps.
#include "heroes/attacks/ArrowMissile.h"

class SniperArrow : public ArrowMissile {
 public:
  // c + (int)(distance x c), saturating.
  static int DistanceDamage(int damage, float distance);

 protected:
  void CheckPlayerHit() override;
};
