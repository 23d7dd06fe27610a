#pragma once
// The co-op bot walks to the level-up booster point; the hero's booster-area component buys the
// level when it steps on. Back to Defend once bought, at the point, or no longer able to pay.
#include "ai/bots/AIBaseState.h"
#include "platform/engine/Object.h"

class CoopSceneBoosterPoint;
class Player;
class PlayerSorroundingController;

class AILevelUpBoosterState : public AIBaseState {
 public:
  explicit AILevelUpBoosterState(AIStateMachine* machine)
      : AIBaseState(Enums::PlayerAIStates::LevelUpBooster, machine) {}
  static constexpr float PointReach = 0.5f;

  engine::Ref<Player> _relatedPlayer;
  engine::Ref<PlayerSorroundingController> _localPlayerSorroundings;
  engine::Ref<CoopSceneBoosterPoint> _levelUpPoint;

  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;
};
