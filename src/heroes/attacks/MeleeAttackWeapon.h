#pragma once
// A melee strike delivered by a weapon object: 0.2 s after its launch it hits, once, every enemy in
// a box in front of it (centre: its position + forward x Range x 0.5; half extents 1, 1.2 x Range,
// 1 along the world axes: the box does not turn with the weapon). Only objects with an enemy root
// take the owner's damage. Spent, it waits for its timed despawn.
#include <string>
#include <vector>

#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/attacks/WeaponOwner.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class MeleeAttackWeapon : public net::NetworkBehaviour, public IPlayerAttackWeapon {
 public:
  float _attackWeaponHeight = 0.3f;
  float _attackDelayTime = 0.2f;
  std::string _attackEffect;
  // Where the effect appears instead of the weapon's position (then not raised).
  std::string _attackEffectSpawnTransform;

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

  bool HasStruck() const { return _struck; }
  // The box of a strike from a weapon at a place facing a direction with the owner's range.
  static engine::Vector3 BoxCenter(const engine::Vector3& position, const engine::Vector3& forward, float range);
  static engine::Vector3 BoxHalfExtents(float range);

 private:
  void InitiliazeAttackWeapon();
  void HitTargets();

  WeaponOwner _owner;
  engine::Vector3 _targetPos{};
  net::TickTimer _attackDelayTimer;
  std::vector<net::LagCompensatedHit> _hits;
  bool _struck = false;
};
