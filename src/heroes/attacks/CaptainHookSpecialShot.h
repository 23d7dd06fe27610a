#pragma once
// Captain Hook's special shot: a straight projectile that explodes on the first enemy within 0.75,
// damaging everything in that radius, then throws up to four hooks at the enemies within 4 of it;
// the hooks leave alone the enemy the hero aimed at.
#include <string>

#include "heroes/attacks/StraightProjectile.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkObject.h"

class CaptainHookSpecialShot : public StraightProjectile {
 public:
  static constexpr float LeashDistance = 6;
  std::string _hookShot = "HookShot";
  float _explosionRadius = 0.75f;
  float _explosionEffectRadius = 1;
  float _missilePlayerDetectionRange = 4;
  int _maxBullet = 4;

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void SetLastDamagedEnemy(net::NetworkObject* enemy) { _lastDamagedEnemy = enemy; }
  int HooksThrown() const { return _hooksThrown; }

  void ResetState() override;

 protected:
  void SimulateFlight() override;

 private:
  void CheckPlayerHit();

  engine::Ref<net::NetworkObject> _lastDamagedEnemy;
  int _hooksThrown = 0;
};
