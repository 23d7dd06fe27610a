#pragma once
// The range check and launch timing ranged heroes share: on AttackStart, with a visible enemy in
// range, the attack animation plays and a delay (the base delay over the animation's attack-speed
// multiplier) starts; a new AttackStart restarts it. When it runs out the controller launches.
#include <string>

#include "heroes/attacks/HeroAttackController.h"
#include "platform/engine/Transform.h"
#include "platform/net/TickTimer.h"

class RangedAttackController : public HeroAttackController {
 public:
  float _attackDelayTime = 0.2f;

  void AttackStart() override;
  void FixedUpdateNetwork() override;
  bool IsDelayRunning() const { return _attackDelayTimer.IsRunning(); }

 protected:
  virtual void Launch() = 0;
  // The nearest visible enemy of the last range check, seen from the hero now; none outside the
  // attack state when the launch needs it.
  engine::Transform* LaunchTarget(bool needsAttackState);

  HitList _hits;
  net::TickTimer _attackDelayTimer;
};
