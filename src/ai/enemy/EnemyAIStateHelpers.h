/*
 * Static shortcuts that go from the machine to its enemy and on to one controller, doing nothing
 * when a link is null, so states can call them without checks of their own. Most forward to RPCs.
 */
#pragma once
// What the enemy states reach through their machine: the enemy's movement, animation and sound.
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIAnimationController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyAIStateMachine.h"

class EnemyAIStateHelpers {
 public:
  static EnemyAIMovementController* Move(EnemyAIStateMachine* m) {
    EnemyAI* e = m->Enemy();
    return e ? e->MovementController.Get() : nullptr;
  }
  static EnemyAIAnimationController* Anim(EnemyAIStateMachine* m) {
    EnemyAI* e = m->Enemy();
    return e ? e->AnimationController.Get() : nullptr;
  }
  static void StopMoving(EnemyAIStateMachine* m) {
    if (EnemyAIMovementController* mv = Move(m)) mv->RPC_ResetTarget();
  }
  // Goes out as an RPC; a state that wants to set the destination on this peer alone calls
  // UpdateTarget on Move(m) instead.
  static void SetTarget(EnemyAIStateMachine* m, const engine::Vector3& p) {
    if (EnemyAIMovementController* mv = Move(m)) mv->RPC_SetTarget(p);
  }
  static void Idle(EnemyAIStateMachine* m) {
    if (EnemyAIAnimationController* a = Anim(m)) a->RPC_PlayIdleAnim();
  }
  static void Run(EnemyAIStateMachine* m) {
    if (EnemyAIAnimationController* a = Anim(m)) a->RPC_PlayRunAnim();
  }
  static void BossSound(EnemyAIStateMachine* m, Enums::BossSoundTypes type) {
    EnemyAI* e = m->Enemy();
    // Hands over EnemyStyleType, which the sound controller compares with MiniBoss, so other
    // styles stay silent.
    if (e && e->SoundController) e->SoundController->PlayBossStateSound(type, e->EnemyData().EnemyStyleType);
  }
};
