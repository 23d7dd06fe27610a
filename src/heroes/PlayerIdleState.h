#pragma once
// The hero stands: an enemy in range starts the attack state, a move input the moving state.
#include "heroes/PlayerBaseState.h"

class PlayerIdleState : public PlayerBaseState {
 public:
  explicit PlayerIdleState(PlayerStateMachine* machine) : PlayerBaseState("idle", machine), _stateMachine(machine) {}
  void Enter() override;
  void UpdateLogic() override;

 private:
  PlayerStateMachine* _stateMachine;
};
