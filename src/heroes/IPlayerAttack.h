#pragma once
// The attack controller of one hero kind, driven by the hero's auto-attack loop.
#include "platform/engine/Math.h"

class IPlayerAttack {
 public:
  virtual ~IPlayerAttack() = default;
  // Starts one attack now; returns at once (delays run as timers or routines).
  virtual void AttackStart() = 0;
  // Notice that an attack finished at a target position (most controllers ignore it).
  virtual void AttackEnded(const engine::Vector3& targetPos) = 0;
};
