#pragma once
// The hero stands with an enemy in range: it turns to the closest visible enemy and calls its attack
// controller each time the attack timer runs out, faster the longer it keeps attacking.
#include <vector>

#include "heroes/PlayerBaseState.h"
#include "platform/engine/Tween.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/TickTimer.h"

class PlayerAttackState : public PlayerBaseState {
 public:
  explicit PlayerAttackState(PlayerStateMachine* machine)
      : PlayerBaseState("AttackState", machine), _stateMachine(machine) {
    hits.reserve(16);
  }
  void Enter() override;
  void UpdateLogic() override;

  net::TickTimer PlayerAttackTimer;
  float TimeElapsedOnAttackState = 0;
  std::vector<net::LagCompensatedHit> hits;

  float PlayerAttackSpeedMultiplier() const { return _playerAttackSpeedMultiplier; }
  void SetPlayerAttackSpeedMultiplier(float m) { _playerAttackSpeedMultiplier = m; }
  double PlayerLastAttackTime() const { return _playerLastAttackTime; }
  int AttackCount() const { return _attackCount; }

 private:
  void AttackCheck();
  void StartTimer(float seconds);

  PlayerStateMachine* _stateMachine;
  int _enemyLayer = 0;
  float _momentumAttackSpeed = 20;
  float _playerAttackSpeedMultiplier = 1;
  engine::Tween _sequence;
  double _playerLastAttackTime = 0;
  int _attackCount = 0;
};
