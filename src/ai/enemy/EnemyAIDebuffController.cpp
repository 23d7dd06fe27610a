/*
 * Holds one debuff at a time and turns it into repeated hits. The three debuff RPCs reach
 * PutDebuff, which goes on only at the state authority, stores the debuff and starts the timer.
 * FixedUpdateNetwork then ticks ControlDebuff, which sends damage through the enemy's
 * LifeController until the duration has passed and DropDebuff clears up. Visual effects take a
 * separate path through ShowEffect and share one slot, _spawnedEffect, which DropDebuff also
 * empties.
 */
#include "ai/enemy/EnemyAIDebuffController.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemySpawner.h"
#include "common/GameDataManager.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Time.h"
#include "platform/net/Rpc.h"

void EnemyAIDebuffController::Spawned() { _relatedEnemy = GetGameObject().GetComponent<EnemyAI>(); }

// Clears what the previous life left, so a reused enemy neither goes on taking ticks nor credits
// them to an old attacker.
void EnemyAIDebuffController::ResetState() {
  _attacker = nullptr;
  _debuffOnTarget.reset();
  if (engine::GameObject* effect = _spawnedEffect.Get()) EnemySpawner::Despawn(effect);
  _spawnedEffect = nullptr;
  _enemyDebuffTimer = net::TickTimer::None();
}

void EnemyAIDebuffController::RPC_EnemySlowed(net::NetworkObject* attacker, float stunTime) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemySlowed, attacker, stunTime)) return;
  PutDebuff(Enums::DebuffTypes::Slow, attacker, stunTime);
}

void EnemyAIDebuffController::RPC_EnemyOnFire(net::NetworkObject* attacker, float stunTime) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyOnFire, attacker, stunTime)) return;
  PutDebuff(Enums::DebuffTypes::Fire, attacker, stunTime);
}

void EnemyAIDebuffController::RPC_EnemyPoisoned(net::NetworkObject* attacker, float stunTime) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyPoisoned, attacker, stunTime)) return;
  PutDebuff(Enums::DebuffTypes::Poison, attacker, stunTime);
}

void EnemyAIDebuffController::PutDebuff(Enums::DebuffTypes type, net::NetworkObject* attacker, float stunTime) {
  if (!HasStateAuthority()) return;
  // Stored before the same-type check: a repeated debuff of the held type keeps its damage, start
  // time and duration, but later ticks are credited to the newest attacker.
  _attacker = attacker;
  if (_debuffOnTarget && _debuffOnTarget->DebuffType == type) return;
  float damageStat = 0;
  if (attacker)
    if (auto* stats = attacker->GetGameObject().GetComponent<SkillStatController>())
      damageStat = stats->GetStatValue(Enums::StatTypes::Damage);
  // A replaced slow gives the agent its speed back before the new debuff takes over.
  if (_debuffOnTarget && _debuffOnTarget->DebuffType == Enums::DebuffTypes::Slow) {
    EnemyAI* enemy = _relatedEnemy.Get();
    if (enemy && enemy->MovementController) enemy->MovementController->RPC_EnemyNormalized();
  }
  DebuffOnTarget debuff;
  debuff.DebuffType = type;
  // Fixed when the debuff starts: a damage stat of 25 gives 12.5, which ControlDebuff truncates to
  // hits of 12. Without an attacker or stat controller it is 0, yet the debuff still runs its time
  // and can slow.
  debuff.DPS = 0.5f * damageStat;
  debuff.EffectTime = stunTime;
  debuff.DamageInterval = 1;
  debuff.EffectStartingTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
  _debuffOnTarget = debuff;
  if (type == Enums::DebuffTypes::Slow) {
    EnemyAI* enemy = _relatedEnemy.Get();
    if (enemy && enemy->MovementController) enemy->MovementController->RPC_EnemySlowed();
  }
  // The first hit comes one interval after the debuff starts, not at once.
  _enemyDebuffTimer = net::TickTimer::CreateFromSeconds(Runner(), debuff.DamageInterval);
}

void EnemyAIDebuffController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_debuffOnTarget) return;
  if (!_enemyDebuffTimer.ExpiredOrNotRunning(Runner())) return;
  _enemyDebuffTimer = net::TickTimer::CreateFromSeconds(Runner(), _debuffOnTarget->DamageInterval);
  ControlDebuff();
}

// Needs a held debuff, which FixedUpdateNetwork checks before calling. The end is noticed only on
// a tick: with a duration of 2.5 s the hits fall at about 1 s and 2 s, and the tick at about 3 s
// drops the debuff.
void EnemyAIDebuffController::ControlDebuff() {
  const float elapsed = static_cast<float>(engine::Time::RealtimeSinceStartup()) - _debuffOnTarget->EffectStartingTime;
  if (elapsed <= _debuffOnTarget->EffectTime) {
    EnemyAI* enemy = _relatedEnemy.Get();
    if (enemy && enemy->LifeController)
      enemy->LifeController->RPC_EnemyDamaged(_attacker.Get(), engine::TruncToInt(_debuffOnTarget->DPS), nullptr);
  } else {
    EndDebuff();
  }
}

void EnemyAIDebuffController::EndDebuff() {
  if (!HasStateAuthority()) return;
  DropDebuff();
}

void EnemyAIDebuffController::DropDebuff() {
  // Read before the reset below, which would lose the type and with it the reason to restore the
  // speed.
  const bool wasSlow = _debuffOnTarget && _debuffOnTarget->DebuffType == Enums::DebuffTypes::Slow;
  _debuffOnTarget.reset();
  if (engine::GameObject* effect = _spawnedEffect.Get()) EnemySpawner::Despawn(effect);
  _spawnedEffect = nullptr;
  EnemyAI* enemy = _relatedEnemy.Get();
  if (wasSlow && enemy && enemy->MovementController) enemy->MovementController->RPC_EnemyNormalized();
}

void EnemyAIDebuffController::DeActiveEffect() { DropDebuff(); }

void EnemyAIDebuffController::RPC_ActivateStunEffect(net::NetworkObject* targetTransform) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_ActivateStunEffect, targetTransform)) return;
  if (!targetTransform) return;
  GameDataManager* data = GameDataManager::Instance();
  ShowEffect(data ? data->Content().VFXData.EnemyStunnedEffect : std::string(), targetTransform->GetTransform());
}

void EnemyAIDebuffController::ActivateSlowEffect(engine::Transform& target) {
  GameDataManager* data = GameDataManager::Instance();
  ShowEffect(data ? data->Content().VFXData.EnemySlowedEffect : std::string(), target);
}

void EnemyAIDebuffController::ActivateFireEffect(engine::Transform& target) {
  GameDataManager* data = GameDataManager::Instance();
  ShowEffect(data ? data->Content().VFXData.EnemyOnFireEffect : std::string(), target);
}

void EnemyAIDebuffController::ActivatePoisonEffect(engine::Transform& target) {
  GameDataManager* data = GameDataManager::Instance();
  ShowEffect(data ? data->Content().VFXData.EnemyPoisonedEffect : std::string(), target);
}

// Replaces the effect shown before, so at most one is held. The effect appears 0.8 above the
// target but becomes a child of this enemy. If the spawn fails, the slot stays empty.
void EnemyAIDebuffController::ShowEffect(const std::string& templateName, engine::Transform& target) {
  if (engine::GameObject* old = _spawnedEffect.Get()) EnemySpawner::Despawn(old);
  _spawnedEffect = nullptr;
  net::NetworkObject* effect =
      EnemySpawner::Spawn(Runner(), templateName, target.GetPosition() + engine::Vector3{0, 0.8f, 0});
  if (!effect) return;
  _spawnedEffect = &effect->GetGameObject();
  effect->GetTransform().SetParent(&GetTransform(), true);
}
