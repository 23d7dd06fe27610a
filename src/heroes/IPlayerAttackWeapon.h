#pragma once
// A weapon, projectile or damage area spawned by an attack controller.
#include "platform/engine/Math.h"

class IPlayer;

class IPlayerAttackWeapon {
 public:
  virtual ~IPlayerAttackWeapon() = default;
  // Called on the host right after the weapon was spawned and turned. The target is a position to
  // fly to or a direction to fly along, by weapon kind.
  virtual void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) = 0;
};
