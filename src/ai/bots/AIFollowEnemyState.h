#pragma once
// Approach the custom target or the enemy the bot chose.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

class AIFollowEnemyState : public AIBaseState {
 public:
  explicit AIFollowEnemyState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::FollowEnemy, machine) {}
  static constexpr float ApproachShare = 0.9f;
  static constexpr float GiveUpChance = 0.5f;

  std::vector<net::LagCompensatedHit> hits;
  // Walking onto a pickup; once it is gone (taken by anyone) the bot roams again.
  bool _chasingPickup = false;

  void Enter() override;
  void UpdateLogic() override;
  void Exit() override { _chasingPickup = false; }
};
