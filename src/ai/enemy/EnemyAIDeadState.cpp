/*
 * Entering plays the death animation by RPC, if there is a controller, and sets the Dead layer.
 */
#include "ai/enemy/EnemyAIDeadState.h"

#include "ai/enemy/EnemyAIStateHelpers.h"
#include "platform/physics/LayerMask.h"

void EnemyAIDeadState::Enter() {
  if (EnemyAIAnimationController* a = EnemyAIStateHelpers::Anim(_stateMachine)) a->RPC_EnemyDeadAnim();
  _stateMachine->GetGameObject().SetLayer(physics::LayerMask::Dead);
}
