#pragma once
// The turret's missile: it flies level and straight at the point where its target stood at launch
// (it does not home), damages the nearest enemy (or other damageable object) within reach and is
// removed, or is removed without effect after its lifetime.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class BasicTurretMissile : public net::NetworkBehaviour {
 public:
  int _damage = 10;
  std::string _attackExplosionEffect;
  float _missilePlayerDetectionRange = 0.5f;
  float _missileSpeed = 15;
  float _lifeTime = 3;

  void InitAttackWeapon(engine::Transform& target);
  void DestroyMissile();

  bool IsFlying() const { return _isInited && !_isDestoryed; }
  // Raised on the host when this missile's hit killed its target.
  static inline engine::Event<> OnTurretKill;

  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void InitMissileTarget();
  void SetAttackTimer();
  bool CheckPlayerHit();
  void CheckAttackTime();
  void AttackMove();

  engine::Ref<engine::Transform> _target;
  bool _isInited = false;
  bool _isDestoryed = false;
  net::TickTimer _attackTotalTimer;
  std::vector<net::LagCompensatedHit> _hits;
};
