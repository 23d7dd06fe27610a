#pragma once
// Slow down while ahead of the player: walk from area to area, ignoring enemies, until the
// player's XP passes 1.25 times the bot's.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"

class Player;

class AIPatrolState : public AIBaseState {
 public:
  explicit AIPatrolState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::Patrol, machine) {}
  static constexpr float EnemySearchRange = 15;
  static constexpr float AreaReachDistance = 5;
  static constexpr float LeadFactor = 1.25f;

  std::vector<net::LagCompensatedHit> hits;
  float _enemySearchRange = EnemySearchRange;
  engine::Ref<Player> _localPlayer;

  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;
};
