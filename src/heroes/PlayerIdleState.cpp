/*
 * Reads the input before testing it; a move input takes priority over enemies, and only the state
 * authority counts enemies, so other peers start no attack here.
 */
#include "heroes/PlayerIdleState.h"

#include "heroes/PlayerStateMachine.h"

void PlayerIdleState::Enter() { _stateMachine->PlayIdleAnimation(); }

void PlayerIdleState::UpdateLogic() {
  _stateMachine->GetPlayerInput();
  if (!_stateMachine->HasMoveInput()) {
    const int hits = _stateMachine->HasStateAuthority() ? _stateMachine->EnemiesInRange() : 0;
    if (hits > 0) _stateMachine->ChangeState(_stateMachine->AttackState());
  }
  if (_stateMachine->HasMoveInput()) _stateMachine->ChangeState(_stateMachine->MoveState());
}
