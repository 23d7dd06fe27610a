#pragma once
// The ricochet arrow that drops a poison cloud on every enemy it hits. It keeps jumping while the
// owner's Ricochet stat (as a float) is above the jumps made, to the nearest visible enemy other
// than the last one; it stops when that one was hit before.
#include <string>

#include "heroes/attacks/ArrowMissile.h"

class PoisonArrow : public ArrowMissile {
 public:
  std::string _CloudEffect;

 protected:
  void CheckPlayerHit() override { HitNewNearestThenJump(); }
  void OnEnemyHit(engine::Transform& enemy) override;
  void CheckRichocetJumps() override;
};
