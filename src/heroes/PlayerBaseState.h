#pragma once
// One state of the hero's state machine: enter, per-tick logic and exit, empty by default.
#include <string>

class PlayerStateMachine;

class PlayerBaseState {
 public:
  PlayerBaseState(std::string stateName, PlayerStateMachine* machine)
      : StateName(std::move(stateName)), PlyStateMachine(machine) {}
  virtual ~PlayerBaseState() = default;

  virtual void Enter() {}
  virtual void UpdateLogic() {}
  virtual void Exit() {}

  const std::string StateName;
  PlayerStateMachine* const PlyStateMachine;
};
