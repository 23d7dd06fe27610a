#pragma once
// A short pause before the bot decides where to go next.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AIWaitState : public AIBaseState {
 public:
  explicit AIWaitState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::Wait, machine) {}
  void Enter() override;
};
