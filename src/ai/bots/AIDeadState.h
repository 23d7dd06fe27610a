#pragma once
// The bot's hero is dead: it stands where it fell.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AIDeadState : public AIBaseState {
 public:
  explicit AIDeadState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::Dead, machine) {}
  void Enter() override;
  void Exit() override;
};
