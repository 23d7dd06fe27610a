/*
 * Stops the hero on entry and does nothing on updates.
 */
#include "ai/bots/AINoneState.h"

#include "ai/bots/AIStateMachine.h"

void AINoneState::Enter() { _stateMachine->Stand(); }
