/*
 * Declares the state that runs to the local hero, which it looks up anew on each entry.
 */
#pragma once
// Run to the local player's hero.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"

class Player;

class AIShadowState : public AIBaseState {
 public:
  explicit AIShadowState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::Shadow, machine) {}
  // At exactly 4 the bot still runs; the state ends below that.
  static constexpr float ReachDistance = 4;

  engine::Ref<Player> _targetPlayer;

  void Enter() override;
  void UpdateLogic() override;
};
