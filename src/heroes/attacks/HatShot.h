#pragma once
// A Gentleman's hat: it flies out towards its turning point covering a share of the remaining way
// each tick (slowing as it nears it), then comes back to the hero, and hurts an enemy it touches at
// most once every 0.2 s (none in the first 0.2 s). It ends on reaching the hero, after 3 s, or once
// it is more than 6 from the hero without touching an enemy.
#include <string>
#include <vector>

#include "heroes/IPlayerAttackWeapon.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class HatShot : public net::NetworkBehaviour, public IPlayerAttackWeapon {
 public:
  std::string _attackExplosionEffect;
  float _missilePlayerDetectionRange = 0.5f;
  float _missileSpeed = 3;
  float _hatLoopTime = 0.2f;
  float _lifeTime = 3;

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void WeaponRotation();
  void DestroyMissile();

  bool IsReturning() const { return _turnBack; }
  bool IsFlying() const { return _isInited && !_isDestoryed; }
  engine::Vector3 TurningPoint() const { return _targetPos; }
  int Hits() const { return _hitCount; }

  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void CheckPlayerHit();
  void AttackMove();

  engine::Vector3 _targetPos{};
  IPlayer* _owner = nullptr;
  engine::Ref<engine::Transform> _ownerTransform;
  engine::Vector3 _lastOwnerPosition{};
  engine::Vector3 _missileDirection{1, 1, 1};
  bool _isInited = false;
  bool _isDestoryed = false;
  bool _turnBack = false;
  net::TickTimer _attackTotalTimer;
  net::TickTimer _attackTimerForHat;
  std::vector<net::LagCompensatedHit> _hits;
  engine::Ref<engine::Transform> _lastContactedEnemy;
  int _hitCount = 0;
};
