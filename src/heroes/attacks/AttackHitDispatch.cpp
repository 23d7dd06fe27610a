/*
 * Applies one hit or one pulse to a single object by looking up which contracts it carries. Hit
 * and Pulse choose the route, and the small helpers pass on the damage or debuff and then raise
 * the matching event. A result of Nothing means no damage was passed on, though a pulse may still
 * have applied its debuff.
 */
#include "heroes/attacks/AttackHitDispatch.h"

#include "heroes/IAttackableEnemy.h"
#include "heroes/IEnemyDebuffTarget.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/attacks/HeroAttackEvents.h"

namespace {
using Result = AttackHitDispatch::Result;

Result DamageLife(IEnemyHitSource* life, engine::GameObject* target, int damage, net::NetworkObject* attacker) {
  // The damage call comes before the event, so listeners to OnHit run after the target has been
  // told of the hit.
  life->RPC_EnemyDamaged(attacker, damage, nullptr);
  HeroAttackEvents::OnHit.Raise(attacker, target, damage);
  return Result::Enemy;
}

Result DamageHittable(IHittable* hittable, engine::GameObject* target, int damage, net::NetworkObject* attacker) {
  hittable->Damaged(damage);
  HeroAttackEvents::OnHit.Raise(attacker, target, damage);
  return Result::Hittable;
}

void Debuff(IEnemyDebuffTarget* debuffs, Enums::DebuffTypes type, net::NetworkObject* attacker, float seconds) {
  if (!debuffs) return;
  switch (type) {
    case Enums::DebuffTypes::Slow:
      debuffs->RPC_EnemySlowed(attacker, seconds);
      break;
    case Enums::DebuffTypes::Poison:
      debuffs->RPC_EnemyPoisoned(attacker, seconds);
      break;
    case Enums::DebuffTypes::Fire:
      debuffs->RPC_EnemyOnFire(attacker, seconds);
      break;
    default:
      // Other types return before the event, so OnDebuffApplied is raised only for a debuff that
      // was passed on.
      return;
  }
  HeroAttackEvents::OnDebuffApplied.Raise(attacker, type);
}
}  // namespace

Result AttackHitDispatch::Hit(engine::GameObject* target, int damage, net::NetworkObject* attacker, Order order) {
  if (!target) return Result::Nothing;
  IHittable* hittable = target->GetComponent<IHittable>();
  switch (order) {
    case Order::HittableFirst:
      if (hittable) return DamageHittable(hittable, target, damage, attacker);
      if (auto* life = target->GetComponent<IEnemyHitSource>()) return DamageLife(life, target, damage, attacker);
      return Result::Nothing;
    case Order::LifeFirst:
      if (auto* life = target->GetComponent<IEnemyHitSource>()) return DamageLife(life, target, damage, attacker);
      if (hittable) return DamageHittable(hittable, target, damage, attacker);
      return Result::Nothing;
    case Order::EnemyFirst:
      // An enemy is settled inside this branch: without a life controller it takes nothing, even
      // if it also has IHittable. The fallback below is for objects that are not enemies.
      if (auto* enemy = target->GetComponent<IAttackableEnemy>()) {
        IEnemyHitSource* life = enemy->EnemyLife();
        return life ? DamageLife(life, target, damage, attacker) : Result::Nothing;
      }
      if (hittable) return DamageHittable(hittable, target, damage, attacker);
      return Result::Nothing;
    case Order::EnemyOnly:
      if (auto* enemy = target->GetComponent<IAttackableEnemy>()) {
        IEnemyHitSource* life = enemy->EnemyLife();
        if (enemy->EnemyObject() && life) return DamageLife(life, target, damage, attacker);
      }
      return Result::Nothing;
  }
  return Result::Nothing;
}

Result AttackHitDispatch::Pulse(engine::GameObject* target, int damage, net::NetworkObject* attacker,
                                Enums::DebuffTypes debuff, float debuffSeconds, PulseRule rule) {
  if (!target) return Result::Nothing;
  // This lookup on the object itself only feeds the skip rule; the damage to an enemy goes through
  // its EnemyLife.
  IEnemyHitSource* ownLife = target->GetComponent<IEnemyHitSource>();
  if (rule == PulseRule::SkipWithoutLife && !ownLife) return Result::Nothing;
  if (auto* enemy = target->GetComponent<IAttackableEnemy>()) {
    // The debuff goes first and does not depend on EnemyLife, so an enemy that returns null there
    // is still debuffed while the result reads Nothing.
    Debuff(enemy->EnemyDebuffs(), debuff, attacker, debuffSeconds);
    IEnemyHitSource* life = enemy->EnemyLife();
    return life ? DamageLife(life, target, damage, attacker) : Result::Nothing;
  }
  if (auto* hittable = target->GetComponent<IHittable>()) return DamageHittable(hittable, target, damage, attacker);
  return Result::Nothing;
}
