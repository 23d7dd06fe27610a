/*
 * Declares a networked projectile that does nothing until Fire arms it. _isInited marks the flight
 * itself, while _isDestoryed keeps an ended missile from being despawned again.
 */
#pragma once
// Flies straight at constant speed and hits the nearest hero it touches; lives 1 s.
#include <vector>

#include "ai/enemy/IEnemyAttackMissile.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class BigCactusMissile : public net::NetworkBehaviour, public IEnemyAttackMissile {
 public:
  int _enemyDamage = 10;
  float _missileSpeed = 7.5f;
  float _missileTargetDetectionRange = 0.25f;
  // Lifetime times speed gives the reach: 1.0 s at 7.5 units per second is 7.5 units, so changing
  // either value moves the range.
  float _lifeTime = 1.0f;

  void Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) override;
  // Clears only the destroyed mark; a new flight still needs Fire.
  void ResetWeapon() { _isDestoryed = false; }
  bool IsFlying() const { return _isInited; }
  engine::Vector3 Direction() const { return _missileDirection; }

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void DestroyMissile();

  engine::Vector3 _targetPos{};
  engine::Ref<net::NetworkObject> _owner;
  int _playerLayer = 0;
  engine::Vector3 _missileDirection{1, 1, 1};
  std::vector<net::LagCompensatedHit> _hits;
  net::TickTimer _attackTotalTimer;
  bool _isInited = false;
  bool _isDestoryed = false;
};
