/*
 * Stops the hero on death; leaving the state turns back on the thinking that AIDead switched off.
 */
#include "ai/bots/AIDeadState.h"

#include "ai/bots/AIStateMachine.h"

void AIDeadState::Enter() { _stateMachine->Stand(); }

void AIDeadState::Exit() { _stateMachine->IsAIActive = true; }
