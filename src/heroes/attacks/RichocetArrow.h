#pragma once
// The arrow that jumps from enemy to enemy: as many jumps as the owner's Ricochet stat rounded to
// the nearest integer (halves to the even one), each to the nearest visible enemy within 3 units it
// has not hit yet.
#include "heroes/attacks/ArrowMissile.h"

class RichocetArrow : public ArrowMissile {
 public:
  // Jumps an arrow may make for a Ricochet stat.
  static int AllowedJumps(float ricochet);

 protected:
  void CheckPlayerHit() override { HitNewNearestThenJump(); }
  void CheckRichocetJumps() override;
};
