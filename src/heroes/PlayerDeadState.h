#pragma once
// The dead hero: the death animation, off every gameplay layer, nothing per tick.
#include "heroes/PlayerBaseState.h"

class PlayerDeadState : public PlayerBaseState {
 public:
  explicit PlayerDeadState(PlayerStateMachine* machine) : PlayerBaseState("dead", machine), _stateMachine(machine) {}
  void Enter() override;
  void Exit() override;

 private:
  PlayerStateMachine* _stateMachine;
};
