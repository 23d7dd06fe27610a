#pragma once
// Stand while the hero attacks, and back off toward the world origin when an enemy comes
// closer than its attack range allows for the bot's style.
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "common/AIStyleData.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"

namespace engine {
class GameObject;
}

class AIAttackEnemyState : public AIBaseState {
 public:
  explicit AIAttackEnemyState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::AttackEnemy, machine) {}
  static constexpr float ReachSearchRadius = 5;
  static constexpr float RetreatShare = 0.9f;

  bool _isMovingBack = false;
  engine::Vector3 _currentPosOnMoveStart{};
  std::vector<net::LagCompensatedHit> hits;

  void Enter() override;
  void UpdateLogic() override;
  // The share of an enemy's attack range a bot of that avoid style keeps.
  static float AvoidFactor(AIAvoidStyles style);

 private:
  bool TestEnemy(const engine::GameObject* enemy, float factor);
  void Retreat();
};
