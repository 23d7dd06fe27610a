#pragma once
// Optional per-hero hook: an enemy this hero killed has died.
#include "platform/engine/Math.h"

class IPlayerAttackEnded {
 public:
  virtual ~IPlayerAttackEnded() = default;
  virtual void AttackEnded(const engine::Vector3& targetPos, int opponentMaxLife) = 0;
};
