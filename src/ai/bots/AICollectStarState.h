#pragma once
// Walk onto the XP star the decision layer found.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AICollectStarState : public AIBaseState {
 public:
  explicit AICollectStarState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::CollectStar, machine) {}
  void Enter() override;
  void UpdateLogic() override;
};
