/*
 * Declares the state that heads for the heal area and breaks off for an enemy only while
 * DoNotDisturb is off.
 */
#pragma once
// Walk to the map's heal area and wait there until healed.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AIReturnBaseState : public AIBaseState {
 public:
  explicit AIReturnBaseState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::ReturnBase, machine) {}
  static constexpr float EnemySearchRange = 15;
  static constexpr float StandDistance = 1;
  // The bot leaves above this share of its life; at exactly 0.8 it still waits.
  static constexpr float HealedFillRate = 0.8f;

  std::vector<net::LagCompensatedHit> hits;
  float _enemySearchRange = EnemySearchRange;

  void Enter() override;
  void UpdateLogic() override;
};
