#pragma once
// The co-op bot walks to the heal booster point; the hero's booster-area component buys the heal
// when it steps on. Back to Defend once healed, full, or no longer able to pay.
#include "ai/bots/AIBaseState.h"
#include "platform/engine/Object.h"

class CoopSceneBoosterPoint;
class Player;
class PlayerSorroundingController;

class AIHealBoosterState : public AIBaseState {
 public:
  explicit AIHealBoosterState(AIStateMachine* machine) : AIBaseState(Enums::PlayerAIStates::HealBooster, machine) {}

  engine::Ref<Player> _relatedPlayer;
  engine::Ref<PlayerSorroundingController> _localPlayerSorroundings;
  engine::Ref<CoopSceneBoosterPoint> _healBoosterPoint;

  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;
};
