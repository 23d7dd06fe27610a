#pragma once
// Whatever drives an enemy (the enemy or the boss state machine) tells its attack what it aims at,
// so an attack never reads another machine's target.
#include "platform/engine/Transform.h"

class IEnemyTargetSource {
 public:
  virtual ~IEnemyTargetSource() = default;
  // The current target, or null (cleared because it died).
  virtual engine::Transform* CurrentTarget() const = 0;
};
