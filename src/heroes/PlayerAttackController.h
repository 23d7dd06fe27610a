#pragma once
// The older fixed-rate attack driver beside PlayerMovementController: every 1.5 s while the hero
// stands it starts an attack, once the match runs and only with an enemy in the hero's range.
#include <vector>

#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class IPlayerAttack;
class PlayerMovementController;

class PlayerAttackController : public net::NetworkBehaviour {
 public:
  static constexpr float AttackPeriod = 1.5f;

  net::TickTimer PlayerAttackTimer;
  engine::Ref<IPlayerAttack> IPlayerAttackController;
  engine::Ref<::PlayerMovementController> PlayerMovementController;

  int AttackCount() const { return _attackCount; }

  void Spawned() override;
  void FixedUpdateNetwork() override;

 private:
  bool EnemyInRange();

  std::vector<net::LagCompensatedHit> _hits;
  int _attackCount = 0;
};
