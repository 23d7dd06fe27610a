/*
 * Shows the idle animation and looks only for a move input; unlike the idle state it does not
 * check for enemies.
 */
#include "heroes/PlayerNoneState.h"

#include "heroes/PlayerStateMachine.h"
#include "platform/engine/Debug.h"

void PlayerNoneState::Enter() {
  engine::Debug::Log("Player in none state");
  _stateMachine->PlayIdleAnimation();
}

void PlayerNoneState::UpdateLogic() {
  _stateMachine->GetPlayerInput();
  if (_stateMachine->HasMoveInput()) _stateMachine->ChangeState(_stateMachine->MoveState());
}
