/*
 * Gives one hit to the first matching component and stops, so an object with several takes damage
 * once.
 */
#include "ai/enemy/EnemyHitOrder.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "heroes/IHittable.h"
#include "heroes/PlayerLifeController.h"

EnemyHitOrder::Resolved EnemyHitOrder::Resolve(engine::GameObject* hit, int damage, net::NetworkObject* hitEffect,
                                               net::NetworkObject* attacker, AllyRule rule, bool attackerIsAlly) {
  if (!hit) return Resolved::Nothing;
  if (IHittable* hittable = hit->GetComponent<IHittable>()) {
    hittable->Damaged(damage);
    return Resolved::Hittable;
  }
  if (PlayerLifeController* life = hit->GetComponent<PlayerLifeController>()) {
    // Listeners run before the damage call.
    OnHeroHit.Raise(hit, damage, attacker);
    life->RPC_PlayerDamaged(damage, hitEffect, attacker);
    return Resolved::Hero;
  }
  if (EnemyAI* enemy = hit->GetComponent<EnemyAI>()) {
    // The attacker's side matters only under HitOtherSideOnly: an allied attacker hurts a
    // non-allied enemy, while two of the same side give false.
    const bool allowed = rule == AllyRule::HitAlliesOnly ? enemy->IsAlly : enemy->IsAlly != attackerIsAlly;
    if (!allowed || !enemy->LifeController) return Resolved::Nothing;
    enemy->LifeController->RPC_EnemyDamaged(attacker, damage, nullptr);
    return Resolved::Enemy;
  }
  return Resolved::Nothing;
}
