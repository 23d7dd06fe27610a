/*
 * Stops the hero first, then calls the machine's DecisionTake.
 */
#include "ai/bots/AIWaitState.h"

#include "ai/bots/AIStateMachine.h"

void AIWaitState::Enter() {
  _stateMachine->Stand();
  _stateMachine->DecisionTake();
}
