#pragma once
// Lobbed along a curved path onto a marked spot in 1 s; explodes there, even when its owner died.
#include <array>
#include <string>
#include <vector>

#include "ai/enemy/IEnemyAttackMissile.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"

class HungryPlantMissile : public net::NetworkBehaviour, public IEnemyAttackMissile {
 public:
  float _enemyAttackWeaponRange = 0.5f;
  std::string _playerLayerName = "Player";
  int _enemyDamage = 10;
  float _flightTime = 1.0f;
  std::string _attackExplosionEffect;
  std::string _attackMarker;

  void Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) override;
  void DestroyMissile(net::NetworkObject* missile);
  std::array<engine::Vector3, 3> CalculatePathPoints() const;
  // The three path points from `from` to `to`: the midpoint raised by the start's height plus 0.5.
  static std::array<engine::Vector3, 3> PathPoints(const engine::Vector3& from, const engine::Vector3& to);

  void ResetState() override;

 private:
  engine::Routine Fly();
  engine::Vector3 _targetPos{};
  engine::Ref<net::NetworkObject> _owner;
  int _playerLayer = 0;
  engine::Ref<net::NetworkObject> _attackPoint;
  std::vector<net::LagCompensatedHit> _hits;
};
