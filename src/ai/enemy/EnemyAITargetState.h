#pragma once
// Walking to the scene's "EnemyTarget" object; reaching it removes the enemy without rewards.
#include "ai/enemy/EnemyAIBaseState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class EnemyAITargetState : public EnemyAIBaseState {
 public:
  explicit EnemyAITargetState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Target, machine) {}
  void Enter() override;
  void UpdateLogic() override;
  void Reset() override { _targetGO = nullptr; }

 private:
  engine::Ref<engine::GameObject> _targetGO;
};
