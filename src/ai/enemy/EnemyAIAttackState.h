#pragma once
// Standing and attacking the target every attack interval while it is visible and in range.
#include "ai/enemy/EnemyAIBaseState.h"
#include "platform/net/TickTimer.h"

class EnemyAIAttackState : public EnemyAIBaseState {
 public:
  explicit EnemyAIAttackState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Attack, machine) {}
  // Belongs to the state object, so it survives leaving and re-entering Attack.
  net::TickTimer EnemyAttackTimer;
  void Enter() override;
  void UpdateLogic() override;
  void Reset() override { EnemyAttackTimer = net::TickTimer::None(); }
  bool CheckIfPlayerVisibleToEnemy();
};
