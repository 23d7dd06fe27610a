/*
 * Turns calls made by the enemy's logic into named animator states; Spawned has to fill
 * EnemyAnimator first, or a request has no effect.
 */
#pragma once
// Plays the enemy model's animation states on every peer.
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAIAnimationController : public net::NetworkBehaviour {
 public:
  engine::Ref<engine::Animator> EnemyAnimator;

  void RPC_PlayIdleAnim();
  void RPC_PlayRunAnim();
  void RPC_PlayAttackAnim();
  void RPC_PlayGetHitAnim();
  void RPC_EnemyDeadAnim();

  void Spawned() override;

 private:
  void PlayState(const char* state);
};
