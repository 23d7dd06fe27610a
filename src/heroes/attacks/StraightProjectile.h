#pragma once
// The flying hero weapon every straight projectile shares (arrows, fire balls, axes; hooks and
// chakrams too): owner and target point from the launch, flight along its own forward axis at a
// speed, a life timer, overlaps on the enemy layer around it and a despawn that happens once. Only
// the host simulates; a weapon puts its own steps in its own order in SimulateFlight.
#include <string>
#include <vector>

#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/attacks/WeaponOwner.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class StraightProjectile : public net::NetworkBehaviour, public IPlayerAttackWeapon {
 public:
  using HitList = std::vector<net::LagCompensatedHit>;

  // Template values.
  float _missileSpeed = 15;
  float _lifeTime = 3;
  std::string _attackExplosionEffect;

  IPlayer* Owner() const { return _owner.Get(); }
  const engine::Vector3& TargetPosition() const { return _targetPosition; }
  const engine::Vector3& MissileDirection() const { return _missileDirection; }
  bool IsFlying() const { return _isInited && !_isDestoryed; }
  bool IsDestroyed() const { return _isDestoryed; }

  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  // One host tick while flying.
  virtual void SimulateFlight() = 0;

  // Owner and target kept, flying from now; the life timer starts when startLife.
  void BeginFlight(IPlayer* owner, const engine::Vector3& target, bool startLife);
  void StartLifeTimer();
  // Turns to look at a world point; the kept direction is zero within 1e-5 of it.
  void AimAt(const engine::Vector3& point);
  // Local position += forward x speed x tick length.
  void MoveForward();
  // The life timer ran out or was never started.
  bool LifeOver() const;
  // Despawns once; later calls do nothing.
  void DestroyMissile();
  int Overlap(float radius, HitList& into);
  void SpawnEffect(const std::string& templateName, const engine::Vector3& at, float uniformScale = 0);

  WeaponOwner _owner;
  engine::Vector3 _targetPosition{};
  engine::Vector3 _missileDirection{};
  bool _isInited = false;
  bool _isDestoryed = false;
  net::TickTimer _attackTotalTimer;
  HitList _hits;
};
