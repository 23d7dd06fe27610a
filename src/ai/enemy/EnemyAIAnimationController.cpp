/*
 * Sends each animation request to all peers, where the body plays a named state on the local
 * animator that Spawned found.
 */
#include "ai/enemy/EnemyAIAnimationController.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Rpc.h"

void EnemyAIAnimationController::Spawned() {
  // The true argument includes inactive children, so a model that is still hidden is found as
  // well.
  EnemyAnimator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
  if (!EnemyAnimator) engine::Debug::LogError("There is no animator on player.");
}

// Starts at time 0, so repeating a request restarts the animation; without an animator nothing
// happens.
void EnemyAIAnimationController::PlayState(const char* state) {
  if (engine::Animator* animator = EnemyAnimator.Get()) animator->Play(state, 0, 0);
}

void EnemyAIAnimationController::RPC_PlayIdleAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayIdleAnim)) return;
  // Idle is the one request here that is dropped when the network object is missing or invalid.
  if (Object() && Object()->IsValid()) PlayState("Idle");
}

void EnemyAIAnimationController::RPC_PlayRunAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayRunAnim)) return;
  PlayState("Run");
}

void EnemyAIAnimationController::RPC_PlayAttackAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayAttackAnim)) return;
  PlayState("Attack");
}

void EnemyAIAnimationController::RPC_PlayGetHitAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayGetHitAnim)) return;
  PlayState("Attack");
}

void EnemyAIAnimationController::RPC_EnemyDeadAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyDeadAnim)) return;
  PlayState("Die");
}
