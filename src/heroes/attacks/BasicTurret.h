#pragma once
// A turret on the heroes' side, placed by scene content: on the host it turns to the nearest enemy
// within its range and fires a straight missile at it every interval, the first on the first tick
// that finds one. It has no hero, so its hits carry no attacker.
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class BasicTurret : public net::NetworkBehaviour {
 public:
  std::string _attackMissile = "BasicTurretMissile";
  float _turretRange = 4;
  float _attackInterval = 1;
  engine::Ref<engine::Transform> _rangeVisual;
  engine::Ref<engine::Transform> _missilePos;

  int Shots() const { return _shots; }
  engine::Transform* ClosestTarget() const { return _closestTarget.Get(); }

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void CheckAttackState();
  bool CheckEnemiesAround();
  void RotateToTarget(const engine::Transform& target);
  void AttackTarget();
  void SetAttackTimer();
  void SpawnMissile(engine::Transform& target);

  net::TickTimer _turretAttackTimer;
  std::vector<net::LagCompensatedHit> _hits;
  engine::Ref<engine::Transform> _closestTarget;
  int _shots = 0;
  bool _missingTemplateLogged = false;
};
