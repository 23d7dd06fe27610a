/*
 * Gives a boss an aura that damages heroes around it once a second, and hands out rewards and
 * damage boosts as the boss loses life. Spawned reads the mode's settings, subscribes to the
 * boss's damage event and sizes the life steps; RPC_Attack and RPC_Stop switch the aura. While it
 * is on, FixedUpdateNetwork calls CheckArea on the state authority to collect heroes and hurt
 * them. OnBossDamaged runs apart from the aura and raises _damageBoost, which the next area strike
 * uses.
 */
#include "ai/enemy/EnemyAreaLifeLeechAttack.h"

#include <cmath>

#include "ai/enemy/BossAIStateMachine.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIAnimationController.h"
#include "ai/enemy/EnemyAIIdleState.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/IHittable.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"
#include "services/RemoteConfigDataManager.h"

namespace {
const GameVFXDataContainer* Vfx() {
  GameDataManager* data = GameDataManager::Instance();
  return data ? &data->Content().VFXData : nullptr;
}
}  // namespace

// Life to be lost per reward step: 2500 life at 10 percent gives 250. Results under 1 become 1, as
// with 5 life at 10 percent or no life at all, because a step of 0 would be met by every damage
// event.
int EnemyAreaLifeLeechAttack::LifePerStep(int maxLife, int percent) {
  // Multiplied in 64 bits, since a large life times the percentage can exceed an int.
  const int64_t product = static_cast<int64_t>(maxLife) * percent;
  const int step = engine::SaturatingToInt(static_cast<double>(product) / 100.0);
  return step < 1 ? 1 : step;
}

// Puts the step counters back to 0; Spawned then raises each to 1, so a reused boss starts again
// at its first step.
void EnemyAreaLifeLeechAttack::ResetState() {
  _isActive = false;
  _playersInRange.clear();
  _enemyAttackTimer = net::TickTimer::None();
  _enemyAttackAnimationTimer = net::TickTimer::None();
  _currentTrophyRewardStep = _currentCashRewardStep = _currentDamageIncreaseStep = 0;
  _nextRequiredHpForTrophyReward = _nextRequiredHpForCashReward = _nextRequiredHpForDamageIncrease = 0;
}

void EnemyAreaLifeLeechAttack::Spawned() {
  EnemyAI* enemy = GetGameObject().GetComponent<EnemyAI>();
  _relatedEnemy = enemy;
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  const GameVFXDataContainer* vfx = Vfx();
  if (vfx && HasStateAuthority()) {
    // Modes other than these two give an empty name, and nothing is spawned. The conditional
    // produces a temporary string, which the const reference keeps alive to the end of the block.
    const std::string& cloud = mode == Enums::GameMode::Hunt            ? vfx->MiniBossCloudEffect
                               : mode == Enums::GameMode::BounterHunter ? vfx->TrophyBossCloudEffect
                                                                        : std::string();
    if (!cloud.empty()) {
      net::NetworkObject* effect =
          EnemySpawner::Spawn(Runner(), cloud, GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0});
      if (effect) effect->GetTransform().SetParent(&GetTransform(), true);
      _spawnedAuraEffect = effect;
    }
  }
  if (mode == Enums::GameMode::BounterHunter) {
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    const ModeFeatures features =
        remote ? remote->GetModeData(Enums::GameMode::BounterHunter).ModeFeatures : ModeFeatures{};
    const auto& v = features.FeatureValues;
    if (!v.empty() && v.size() < 7)
      engine::Debug::LogWarning("Bounty feature values hold {0} of 7 entries; the missing ones keep their defaults",
                                v.size());
    // Takes entry i only if the list is long enough and the number is finite; otherwise the field
    // keeps its value. Fractions are cut off, so 12.9 becomes 12.
    auto take = [&v](size_t i, int& field) {
      if (i < v.size() && std::isfinite(v[i])) field = engine::TruncToInt(v[i]);
    };
    take(0, _damageIncreaseAmountOnLifeDec);
    take(1, _nextTrophyLifeDecreaseAmount);
    take(2, _nextCashLifeDecreaseAmount);
    take(3, _nextDamageIncLifeDecreaseAmount);
    // The boss's life comes from entry 6, so a shorter list leaves the life unchanged.
    if (v.size() > 6 && std::isfinite(v[6])) StartCoroutine(SetRemoteLifeLater(engine::TruncToInt(v[6])));
  }
  EnemyAILifeController* life = enemy ? enemy->LifeController.Get() : nullptr;
  if (!life) life = GetGameObject().GetComponent<EnemyAILifeController>();
  // Dropped before subscribing again, so a second spawn doesn't count each hit twice.
  _subscriptions.Clear();
  if (life)
    _subscriptions += life->OnEnemyDamaged.Subscribe(this, [this](Player* attacker, int maxLife, int currentLife) {
      OnBossDamaged(attacker, maxLife, currentLife);
    });
  // Sized from the life the boss has now (its design life); a life set later changes no step.
  const int maxLife = life ? life->EnemyMaxLife() : 0;
  // Needs both the percentages read from the remote values and the life controller found above, so
  // it has to come after them.
  _nextTrophyRewardLifeTreshold = LifePerStep(maxLife, _nextTrophyLifeDecreaseAmount);
  _nextCashRewardLifeTreshold = LifePerStep(maxLife, _nextCashLifeDecreaseAmount);
  _nextDamageIncreaseLifeTreshold = LifePerStep(maxLife, _nextDamageIncLifeDecreaseAmount);
  // Moves all three counters from 0 to 1, which makes the first requirement one full step of lost
  // life instead of 0.
  if (HasStateAuthority()) {
    RPC_SetRequiredHPForNextTrophyReward();
    RPC_SetRequiredHPForNextCashReward();
    RPC_SetRequiredHPForNextDamageIncrease();
  }
}

void EnemyAreaLifeLeechAttack::Despawned(net::NetworkRunner*, bool) { _subscriptions.Clear(); }

engine::Routine EnemyAreaLifeLeechAttack::SetRemoteLifeLater(int life) {
  co_await engine::WaitForSeconds(0.5f);
  // Read again after the wait, because the enemy may be gone by then. A life of 0 or less is
  // ignored.
  EnemyAI* enemy = _relatedEnemy.Get();
  if (enemy && enemy->LifeController && life > 0) enemy->LifeController->SetRemoteLife(life);
}

void EnemyAreaLifeLeechAttack::RPC_Attack() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_Attack)) return;
  if (!HasStateAuthority()) return;
  engine::Debug::Log("Starting Auraaaa");
  if (net::NetworkObject* effect = _spawnedAuraEffect.Get(); effect && effect->IsValid())
    effect->GetGameObject().SetActive(true);
  // Starts with an empty list, so heroes caught by an earlier aura must be within attack range
  // again before they are hurt.
  _playersInRange.clear();
  _isActive = true;
  OnAuraSwitched.Raise(_relatedEnemy.Get(), true);
}

void EnemyAreaLifeLeechAttack::RPC_Stop() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_Stop)) return;
  if (!HasStateAuthority()) return;
  engine::Debug::Log("Stopping Auraaaa");
  if (net::NetworkObject* effect = _spawnedAuraEffect.Get(); effect && effect->IsValid())
    effect->GetGameObject().SetActive(false);
  _playersInRange.clear();
  const bool was = _isActive;
  _isActive = false;
  // Raised only if the aura was on, so stopping twice reports once.
  if (was) OnAuraSwitched.Raise(_relatedEnemy.Get(), false);
}

void EnemyAreaLifeLeechAttack::RPC_IncreaseDamageBoost(float damageBoost) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_IncreaseDamageBoost, damageBoost)) return;
  // Boosts add up: two steps of 10 make a boost of 20 percent.
  _damageBoost = _damageBoost.Get() + damageBoost;
}

// Moves the trophy goal one step on: with a step of 250, the requirement goes from 250 to 500 and
// then 750. It counts total life lost, not life lost since the last reward. The cash and damage
// versions work the same way.
void EnemyAreaLifeLeechAttack::RPC_SetRequiredHPForNextTrophyReward() {
  if (!HasStateAuthority()) return;
  ++_currentTrophyRewardStep;
  _nextRequiredHpForTrophyReward = _nextTrophyRewardLifeTreshold * _currentTrophyRewardStep;
}

void EnemyAreaLifeLeechAttack::RPC_SetRequiredHPForNextCashReward() {
  if (!HasStateAuthority()) return;
  ++_currentCashRewardStep;
  _nextRequiredHpForCashReward = _nextCashRewardLifeTreshold * _currentCashRewardStep;
}

void EnemyAreaLifeLeechAttack::RPC_SetRequiredHPForNextDamageIncrease() {
  if (!HasStateAuthority()) return;
  ++_currentDamageIncreaseStep;
  _nextRequiredHpForDamageIncrease = _nextDamageIncreaseLifeTreshold * _currentDamageIncreaseStep;
}

// Compares the total life lost with the next requirement of each kind, independently of the
// others. With 2000 life and a step of 200, a drop to 1750 means 250 lost: step 1 is granted and
// the next one needs 400. One call grants at most one step per kind, however large the hit.
void EnemyAreaLifeLeechAttack::OnBossDamaged(Player* attacker, int maxLife, int currentLife) {
  if (!_isRageMode) return;
  EnemyAI* enemy = _relatedEnemy.Get();
  const int lost = maxLife - currentLife;
  if (lost >= _nextRequiredHpForDamageIncrease) {
    // Read before the call below advances the counter, so listeners get the number of the step
    // just reached.
    const int step = _currentDamageIncreaseStep;
    RPC_SetRequiredHPForNextDamageIncrease();
    RPC_IncreaseDamageBoost(static_cast<float>(_damageIncreaseAmountOnLifeDec));
    if (HasStateAuthority()) OnLifeStep.Raise(enemy, StepKind::Damage, step, nullptr);
  }
  if (lost >= _nextRequiredHpForTrophyReward) {
    engine::Debug::Log("Player Gained Trophy");
    const int step = _currentTrophyRewardStep;
    RPC_SetRequiredHPForNextTrophyReward();
    if (HasStateAuthority()) {
      OnTrophyStep.Raise(enemy);
      OnLifeStep.Raise(enemy, StepKind::Trophy, step, nullptr);
    }
  }
  if (lost >= _nextRequiredHpForCashReward) {
    const int step = _currentCashRewardStep;
    RPC_SetRequiredHPForNextCashReward();
    // The dollars stay on the hero until the match pays out; no hero, nobody is paid.
    if (attacker && HasStateAuthority())
      if (auto* xp = attacker->GetGameObject().GetComponent<PlayerXPController>()) xp->RPC_PlayerGainedUSD(CashStepUSD);
    // Raised even when no hero was paid; only this kind of step passes the attacker on.
    if (HasStateAuthority()) OnLifeStep.Raise(enemy, StepKind::Cash, step, attacker);
  }
}

void EnemyAreaLifeLeechAttack::FixedUpdateNetwork() {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!HasStateAuthority() || !enemy || enemy->IsDead) return;
  if (enemy->LifeController && enemy->LifeController->IsKilled()) return;
  if (!_isActive) {
    // Renewed at each tick while the aura is off, so the first attack animation comes about three
    // seconds after it starts.
    _enemyAttackAnimationTimer = net::TickTimer::CreateFromSeconds(Runner(), 3);
    return;
  }
  // A timer that isn't running counts as expired, so the first strike doesn't wait. After that,
  // this return limits both the strike and the animation check to once a second.
  if (!_enemyAttackTimer.ExpiredOrNotRunning(Runner())) return;
  _enemyAttackTimer = net::TickTimer::CreateFromSeconds(Runner(), 1);
  CheckArea();
  if (_enemyAttackAnimationTimer.ExpiredOrNotRunning(Runner())) PlayBossAnimation();
}

// An enemy has either the common state machine or a boss one; the common one is tried first.
void EnemyAreaLifeLeechAttack::SendBossIdle() {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) return;
  if (EnemyAIStateMachine* machine = enemy->StateMachineController.Get())
    machine->ChangeState(machine->IdleState.get());
  else if (auto* boss = enemy->GetGameObject().GetComponent<BossAIStateMachine>())
    boss->ChangeState(boss->IdleState.get());
}

// Makes one strike of the aura. Heroes inside the attack sphere join _playersInRange, and those
// who are gone, dead or beyond the detect range leave it. Everyone still listed is hurt, so a hero
// who steps out of the attack sphere keeps taking damage up to the detect range as long as the
// sphere still hits something.
void EnemyAreaLifeLeechAttack::CheckArea() {
  EnemyAI* enemy = _relatedEnemy.Get();
  net::NetworkRunner* runner = Runner();
  if (!enemy || !runner || !Object() || !Object()->IsValid()) return;
  const engine::Vector3 centre = GetTransform().GetPosition();
  _hits.clear();
  const int found = runner->LagCompensation().OverlapSphere(centre, _attackRange, Object()->InputAuthority(), _hits,
                                                            1 << enemy->TargetLayer);
  if (enemy->SoundController) enemy->SoundController->PlayAttackSound();
  // An empty sphere clears the whole list, including heroes still within the detect range, and
  // sends the boss to idle.
  if (found <= 0) {
    _playersInRange.clear();
    SendBossIdle();
    return;
  }
  for (const net::LagCompensatedHit& hit : _hits) {
    engine::GameObject* go = hit.GameObject.Get();
    Player* hero = go ? go->GetComponent<Player>() : nullptr;
    if (!hero) continue;
    bool listed = false;
    // The list survives from strike to strike, and one hero may be hit more than once by a query,
    // so this check keeps each hero to one entry and one hit of damage.
    for (const auto& p : _playersInRange) listed = listed || p.Get() == hero;
    if (!listed) _playersInRange.emplace_back(hero);
  }
  const float detect = enemy->EnemyData().EnemyRangeStats.GetEnemyTargetDetectRange();
  // Goes from back to front, so erasing an entry doesn't shift those still to be checked.
  for (size_t i = _playersInRange.size(); i-- > 0;) {
    Player* hero = _playersInRange[i].Get();
    if (!hero || engine::Vector3::Distance(hero->GetTransform().GetPosition(), centre) > detect || hero->IsDead())
      _playersInRange.erase(_playersInRange.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const float e = static_cast<float>(enemy->GetEnemyDamage());
  // The boost is a percentage on top of the base damage: a base of 50 with a boost of 20 gives 20
  // * 50 / 100 + 50 = 60.
  const int damage = engine::SaturatingToInt(_damageBoost.Get() * e / 100.0f + e);
  for (const auto& p : _playersInRange) {
    Player* hero = p.Get();
    if (!hero) continue;
    // The life controller comes first; the general IHittable route is used only for a hero without
    // one.
    if (auto* life = hero->GetGameObject().GetComponent<PlayerLifeController>())
      life->RPC_PlayerDamaged(damage, nullptr, Object());
    else if (auto* hittable = hero->GetGameObject().GetComponent<IHittable>())
      hittable->Damaged(damage);
  }
}

// Plays the boss's attack sound and animation and, in the two boss modes, spawns the attack effect
// as a child of the boss. It deals no damage itself; CheckArea has already done so in the same
// tick.
void EnemyAreaLifeLeechAttack::PlayBossAnimation() {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) return;
  if (enemy->SoundController)
    enemy->SoundController->PlayBossStateSound(Enums::BossSoundTypes::Attack, enemy->EnemyData().EnemyStyleType);
  if (enemy->AnimationController) enemy->AnimationController->RPC_PlayAttackAnim();
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  if (const GameVFXDataContainer* vfx = Vfx()) {
    const std::string& effect = mode == Enums::GameMode::Hunt            ? vfx->MiniBossAttackEffect
                                : mode == Enums::GameMode::BounterHunter ? vfx->TrophyBossAttackEffect
                                                                         : std::string();
    if (!effect.empty())
      if (net::NetworkObject* spawned = EnemySpawner::Spawn(Runner(), effect, GetTransform().GetPosition()))
        spawned->GetTransform().SetParent(&GetTransform(), true);
  }
  // Starts the next wait of three seconds, even when no effect was spawned.
  _enemyAttackAnimationTimer = net::TickTimer::CreateFromSeconds(Runner(), 3);
}
