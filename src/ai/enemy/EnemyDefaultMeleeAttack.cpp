/*
 * Shows the attack effects at once and lands a sphere blow after a short wait. Attack does not
 * test authority, so effects and sound run wherever it is called, while Blow lets only the state
 * authority go on to the damage.
 */
#include "ai/enemy/EnemyDefaultMeleeAttack.h"

#include <vector>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyHitOrder.h"
#include "common/BetterWaitForSeconds.h"
#include "platform/engine/Templates.h"

void EnemyDefaultMeleeAttack::Spawned() { _relatedEnemy = GetGameObject().GetComponent<EnemyAI>(); }

void EnemyDefaultMeleeAttack::Attack() {
  for (auto& effect : _enemyAttackEffects)
    if (effect) effect->SetActive(true);
  StartCoroutine(Blow());
}

engine::Routine EnemyDefaultMeleeAttack::Blow() {
  co_await BetterWaitForSeconds::Wait(0.25f);
  EnemyAI* enemy = _relatedEnemy.Get();
  if (enemy && enemy->SoundController) enemy->SoundController->PlayAttackSound();
  // The effects are switched off before any early exit; otherwise they would stay on when the
  // enemy is gone or dead, or where this peer lacks authority.
  for (auto& effect : _enemyAttackEffects)
    if (effect) effect->SetActive(false);
  if (!enemy || !Object() || !Object()->IsValid() || !HasStateAuthority() || !Runner()) co_return;
  // A blow that lands after the enemy died is not dealt.
  if (enemy->LifeController && enemy->LifeController->IsKilled()) co_return;
  std::vector<net::LagCompensatedHit> hits;
  // The sphere is centred where the enemy stands after the wait, not where it stood at the call.
  Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), 1.0f, Object()->InputAuthority(), hits,
                                            1 << enemy->TargetLayer);
  // Templates here are named, not objects: the hero shows its own hit effect for the blow.
  for (const net::LagCompensatedHit& hit : hits)
    EnemyHitOrder::Resolve(hit.GameObject.Get(), enemy->GetEnemyDamage(), nullptr, Object(),
                           EnemyHitOrder::AllyRule::HitOtherSideOnly, enemy->IsAlly);
}
