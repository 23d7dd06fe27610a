#pragma once
// The hero before the match starts and while it is paused: it waits for a move input.
#include "heroes/PlayerBaseState.h"

class PlayerNoneState : public PlayerBaseState {
 public:
  explicit PlayerNoneState(PlayerStateMachine* machine) : PlayerBaseState("none", machine), _stateMachine(machine) {}
  void Enter() override;
  void UpdateLogic() override;

 private:
  PlayerStateMachine* _stateMachine;
};
