#pragma once
// The hero walks by its move input: the host sets the body's velocity from the direction and the
// MoveSpeed stat and turns the hero to face it (bots are moved by their own state machine).
#include "heroes/PlayerBaseState.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

class PlayerMovingState : public PlayerBaseState {
 public:
  explicit PlayerMovingState(PlayerStateMachine* machine)
      : PlayerBaseState("Moving", machine), _stateMachine(machine) {}
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

  float PlayerTotalMovement() const { return _playerTotalMovement; }
  float PlayerMovementMultiplier() const { return _playerMovementMultiplier; }
  void SetPlayerMovementMultiplier(float m) { _playerMovementMultiplier = m; }

 private:
  void HostMovement();

  PlayerStateMachine* _stateMachine;
  float _smoothRotationDuration = 0.2f;
  float _playerTotalMovement = 0;
  float _playerMovementMultiplier = 1;
  engine::Tween _turn;
  engine::Quaternion _turnTarget = engine::Quaternion::Identity();
};
