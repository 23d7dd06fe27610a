#pragma once
// The attack ranged heroes share: after the range check and delay, the hero turns to the nearest
// visible enemy and launches a fan of its weapon template (ExtraShot + 1 of them), each initialised
// with the hero and a point at the enemy's distance along its own direction.
#include <string>

#include "heroes/attacks/AttackFan.h"
#include "heroes/attacks/RangedAttackController.h"

class DefaultRangeAttackContoller : public RangedAttackController {
 public:
  std::string AttackMissile;
  int _weapponYaxisAngle = 36;
  float _explosionRadius = 1;

  void Spawned() override;

  const AttackFan& Fan() const { return _fan; }
  int WeaponCount() const { return _weaponCount; }
  const engine::Vector3& TransformRotation() const { return _transformRotation; }

 protected:
  void Launch() override;

 private:
  engine::Vector3 MissileStartPosition() const;

  AttackFan _fan;
  int _weaponCount = 3;
  engine::Vector3 _transformRotation{};
};
