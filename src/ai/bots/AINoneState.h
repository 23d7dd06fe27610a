#pragma once
// The bot stands and waits for the match; nothing happens each frame.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AINoneState : public AIBaseState {
 public:
  explicit AINoneState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::None, machine) {}
  void Enter() override;
};
