/*
 * Hits arrive through RPC_EnemyDamaged, whose body runs on every peer, while damage is subtracted
 * only by the state authority. A hit that leaves life raises OnEnemyDamaged and may push or stun;
 * one that does not sets _isDead and goes through EnemyDead, which hands out the rewards and, at
 * the authority, starts the delayed despawn or, for an enemy that stays, sends RPC_AIDestroyed.
 * RPC_EnemyReachedDestination is a second end, without rewards. _lastAttacker links the steps:
 * SetAttacker stores it, and the stat rolls, aggro and rewards read it. SetBaseHealth takes effect
 * at the next SetLife.
 */
#include "ai/enemy/EnemyAILifeController.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAIDeadState.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemyAIStunnedState.h"
#include "ai/enemy/EnemyPlayerRecords.h"
#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/IPlayerAttackEnded.h"
#include "heroes/ISummonAttacker.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerTextController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "heroes/XPStar.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/Rpc.h"
#include "records/CloudSaveController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {
float StatOf(Player* hero, Enums::StatTypes stat) {
  if (!hero) return 0;
  auto* stats = hero->GetGameObject().GetComponent<SkillStatController>();
  return stats ? stats->GetStatValue(stat) : 0.0f;
}
}  // namespace

void EnemyAILifeController::Spawned() {
  _relatedEnemy = GetGameObject().GetComponent<EnemyAI>();
  _healtBar = GetGameObject().GetComponentInChildren<EnemyAIHealhBar>(true);
  // Comes last because SetLife reads the enemy's data and the health bar found above.
  SetLife(0);
}

// Without clearing _isDead a reused enemy would ignore every hit, and with the old base health
// SetLife would scale the wrong number. The life itself is not restored here but by SetLife.
void EnemyAILifeController::ResetState() {
  _isDead = false;
  _lastAttacker = nullptr;
  _baseHealth.reset();
}

const SingleEnemyData* EnemyAILifeController::HitterEnemyData() const {
  EnemyAI* enemy = _relatedEnemy.Get();
  return enemy ? &enemy->EnemyData() : nullptr;
}

// Starts from the base each time, so repeated calls do not compound the level scaling, and each
// call refills the life. The order matters: the survive factor changes the maximum, and the
// current life and the bar then copy it.
void EnemyAILifeController::SetLife(int enemyLevel) {
  EnemyAI* enemy = _relatedEnemy.Get();
  const float health =
      _baseHealth ? static_cast<float>(*_baseHealth) : static_cast<float>(enemy ? enemy->EnemyData().EnemyHealth : 0);
  _enemyMaxLife = EnemyAI::ScaleByLevel(health, enemyLevel);
  ModifyEnemiesForInitialSurviveMatches();
  _enemyCurrentLife = _enemyMaxLife.Get();
  if (EnemyAIHealhBar* bar = _healtBar.Get()) bar->InitHealthBar(_enemyMaxLife);
}

void EnemyAILifeController::ModifyEnemiesForInitialSurviveMatches() {
  if (GameContext::CurrentGameMode() != Enums::GameMode::SurvivorIO) return;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  const auto& f = remote->InitialMatchsEnemyData;
  const float factor = EnemyAI::SurviveFactor(EnemyPlayerRecords::SurvivePlayCount(), f.SurviveEarlyEnemyLifeAmount,
                                              f.SurviveMidEnemyLifeAmount);
  // The factor applies on top of the level scaling: a maximum of 200 with a factor of 0.5 becomes
  // 100.
  _enemyMaxLife = engine::SaturatingToInt(factor * static_cast<float>(_enemyMaxLife.Get()));
}

// Takes the number as final, with neither level scaling nor the survive factor, and fills the life
// to it.
void EnemyAILifeController::SetRemoteLife(int life) {
  _enemyMaxLife = life;
  _enemyCurrentLife = life;
  if (EnemyAIHealhBar* bar = _healtBar.Get()) bar->InitHealthBar(life);
}

// A null, invalid or non-hero attacker leaves the earlier hero in place, so a later hit from such
// a source, even the fatal one, is still credited to the last hero who struck.
void EnemyAILifeController::SetAttacker(net::NetworkObject* attacker) {
  if (!attacker || !attacker->IsValid()) {
    engine::Debug::Log("Hitter object no longer exists");
    return;
  }
  if (Player* hero = attacker->GetGameObject().GetComponent<Player>()) _lastAttacker = hero;
}

bool EnemyAILifeController::GetStatProbability(Enums::StatTypes stat) {
  Player* hero = _lastAttacker.Get();
  if (!hero || !hero->Object() || !hero->Object()->IsValid()) {
    engine::Debug::Log("Attacker object no longer exists");
    return false;
  }
  return Utilities::CalculateProbability(StatOf(hero, stat));
}

// Lets a hit wake an idle enemy that can move, without the range search the Idle state does, so a
// hero outside the detect range is chased too. Enemies in another state keep their target.
void EnemyAILifeController::AgroToAttackerIfOnIdleState() {
  EnemyAI* enemy = _relatedEnemy.Get();
  Player* hero = _lastAttacker.Get();
  if (!enemy || !hero || !enemy->StateMachineController) return;
  EnemyAIStateMachine* machine = enemy->StateMachineController.Get();
  if (machine->CurrentStateName() != Enums::EnemyAIStates::Idle || !enemy->EnemyData().CanMove()) return;
  machine->TargetInArea = &hero->PlayerTransform();
  machine->ChangeState(machine->ChaseState.get());
}

void EnemyAILifeController::RPC_EnemyDamaged(net::NetworkObject* attacker, int damage,
                                             net::NetworkObject* summonAttacker) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyDamaged, attacker, damage, summonAttacker)) return;
  // Each peer keeps its own _isDead, so the death below runs at most once per peer and life,
  // however many hits arrive late.
  if (_isDead) return;
  EnemyAI* enemy = _relatedEnemy.Get();
  SetAttacker(attacker);
  // The critical roll comes first, so the life, the bar and the number all take the doubled hit.
  const bool critical = _lastAttacker && GetStatProbability(Enums::StatTypes::CriticalChance);
  // The doubling is done in double: a hit of 1,500,000,000 gives 3,000,000,000, which an int
  // multiplication could not hold, before the conversion back to int.
  const int dealt = critical ? engine::SaturatingToInt(2.0 * damage) : damage;
  if (HasStateAuthority()) {
    _lastDamageTaken = dealt;
    // The result may be negative: 30 life and a hit of 50 leave -20, which meets the death test
    // below, and EnemyDead then writes 0.
    _enemyCurrentLife = engine::SaturatingToInt(static_cast<double>(_enemyCurrentLife.Get()) - dealt);
    SpawnDamageTakenEffect();
  }
  if (Player* hero = _lastAttacker.Get()) {
    AgroToAttackerIfOnIdleState();
    Player* local = EnemyMatchRules().LocalHero();
    // As the body runs on every peer, the check against the local hero counts the damage only on
    // the striking hero's own peer.
    if (hero == local && GameContext::CurrentGameMode() != Enums::GameMode::Try) hero->QuestTotalDamage(dealt);
    if (critical)
      if (auto* texts = hero->GetGameObject().GetComponent<PlayerTextController>())
        texts->RPC_InitText(hero->Object(), "Critical Damage", Enums::PlayerTextType::Critical, 1, nullptr);
  }
  if (_enemyCurrentLife <= 0) {
    // Set before EnemyDead, so that a further hit set off by the death steps is ignored instead of
    // starting a second death.
    _isDead = true;
    SpawnDamageTakenText(dealt);
    EnemyDead(_lastAttacker.Get(), summonAttacker);
    return;
  }
  OnEnemyDamaged.Raise(_lastAttacker.Get(), _enemyMaxLife, _enemyCurrentLife);
  if (Player* hero = _lastAttacker.Get())
    if (enemy) enemy->PushedBack(hero->Object(), StatOf(hero, Enums::StatTypes::Push));
  if (GetStatProbability(Enums::StatTypes::StunChance) && enemy && enemy->StateMachineController) {
    EnemyAIStateMachine* machine = enemy->StateMachineController.Get();
    machine->ChangeState(machine->StunnedState.get());
    if (Player* hero = _lastAttacker.Get())
      if (auto* texts = hero->GetGameObject().GetComponent<PlayerTextController>())
        texts->RPC_InitText(hero->Object(), "Stunned", Enums::PlayerTextType::Stun, 1, Object());
  }
  SpawnDamageTakenText(dealt);
  AnimateHealthBar();
}

void EnemyAILifeController::SpawnDamageTakenText(int damageTaken) {
  // Shown where the body runs (every peer), so no networked object is spawned for it.
  if (damageTaken == 0) return;
  if (EnemyAIHealhBar* bar = _healtBar.Get()) bar->ShowDamageNumber(damageTaken);
}

void EnemyAILifeController::AnimateHealthBar() {
  if (EnemyAIHealhBar* bar = _healtBar.Get())
    bar->BeginAnimatingLife(_enemyCurrentLife, _enemyMaxLife, _lastDamageTaken);
}

void EnemyAILifeController::SpawnDamageTakenEffect() {
  if (!HasStateAuthority()) return;
  const engine::Quaternion rotation = engine::Quaternion::Euler(-90, 0, 0);
  net::NetworkObject* effect =
      EnemySpawner::Spawn(Runner(), _damageTakenEffect, GetTransform().GetPosition(), rotation);
  if (!effect) return;
  // The offset is in the effect's own axes: with the spawn rotation of -90 degrees about X, its
  // local Y lies along the world Z axis, so the effect moves 0.25 sideways and not up.
  effect->GetTransform().SetPosition(effect->GetTransform().GetPosition() +
                                     effect->GetTransform().GetRotation() * engine::Vector3{0, 0.25f, 0});
}

// For 400 max life, h = 1 heals 0.2 x 400 = 80 and h = 2 heals 0.3 x 400 = 120. The share jumps at
// 1: just above it, it is already about 0.25. An h of 0 would still give 20 %, so EnemyDead asks
// only when h is above 0.
int EnemyAILifeController::LeechAmount(float h, int enemyMaxLife) {
  const float share = h > 1 ? 0.05f * h + 0.2f : 0.2f;
  return engine::SaturatingToInt(share * static_cast<float>(enemyMaxLife));
}

void EnemyAILifeController::StopActing() {
  // A dead enemy chases, strikes and shoots no more; its effect and despawn keep their timing.
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) return;
  if (enemy->MovementController) enemy->MovementController->RPC_ResetTarget();
  if (EnemyAIStateMachine* machine = enemy->StateMachineController.Get()) {
    machine->StopAura();
    machine->TargetInArea = nullptr;
    // Entering Dead plays the death animation and replaces the layer 0 set by the caller with the
    // Dead layer.
    machine->ChangeState(machine->DeadState.get());
  }
}

// Runs on each peer that finds the life at zero or below; the spawns, the boss and patroller
// dollars and the steps after the authority check belong to the state authority. Without an
// attacker there is no pickup, leech or XP, but the spawn point is still told and the enemy's end
// still runs.
void EnemyAILifeController::EnemyDead(Player* attacker, net::NetworkObject* attackerSummon) {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) return;
  GetGameObject().SetLayer(0);
  _enemyCurrentLife = 0;
  GameDataManager* data = GameDataManager::Instance();
  if (HasStateAuthority() && data)
    EnemySpawner::Spawn(Runner(), data->Content().VFXData.EnemyDeadEffect, GetTransform().GetPosition());
  CheckIsMiniBoss(attacker);
  CheckIfTreasurePatroller(attacker);
  const SingleEnemyData& design = enemy->EnemyData();
  if (attacker) {
    if (HasStateAuthority()) SpawnReward();
    EnemyAI::OnEnemyDead.Raise(&GetTransform(), attacker, design.EnemyStyleType == Enums::EnemyType::MiniBoss);
    const float h = StatOf(attacker, Enums::StatTypes::HealthLeech);
    if (h > 0)
      if (auto* life = attacker->GetGameObject().GetComponent<PlayerLifeController>())
        life->RPC_ChangePlayerLife(LeechAmount(h, _enemyMaxLife), false);
    if (EnemyMatchRules().EnemyRewardOnDeath() == Enums::EnemyRewardTypes::XP)
      if (auto* xp = attacker->GetGameObject().GetComponent<PlayerXPController>()) {
        xp->PlayerGainedXP(GetEnemyXP(), false);
        xp->PlayerKilledEnemy();
      }
    if (auto* hook = attacker->GetGameObject().GetComponent<IPlayerAttackEnded>())
      hook->AttackEnded(GetTransform().GetPosition(), _enemyMaxLife);
    attacker->RPC_PlayerKilledEnemy(design.EnemyType);
  }
  if (attackerSummon && attackerSummon->IsValid())
    if (auto* summon = attackerSummon->GetGameObject().GetComponent<ISummonAttacker>()) summon->SummonKilledEnemy();
  if (!HasStateAuthority()) return;
  const bool ordinary = design.EnemyStyleType != Enums::EnemyType::MiniBoss;
  if (!ordinary) enemy->UnblockClosestSpawnArea();
  if (IEnemySpawnPoint* home = enemy->GetRelatedArea()) home->RPC_EnemyKilled();
  if (enemy->DestoryAfterDeath) {
    if (ordinary) StopActing();
    // An enemy that ends the match (the co-op king) ends it whether or not its body is removed; a
    // mini boss gets its RPC_AIDestroyed from the delayed despawn.
    if (ordinary && enemy->EndGameOnDeath) enemy->RPC_AIDestroyed();
    DestroyEnemy(design.DeadDelayTime);
  } else {
    AnimateHealthBar();
    enemy->RPC_AIDestroyed();
  }
}

void EnemyAILifeController::CheckIsMiniBoss(Player* attacker) {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!HasStateAuthority() || !enemy || enemy->IsAlly) return;
  if (enemy->EnemyData().EnemyStyleType != Enums::EnemyType::MiniBoss) return;
  IEnemyMatchRules& rules = EnemyMatchRules();
  const float reward = enemy->GetUSDReward();
  // Every boss death frees the schedule, whoever dealt the last blow: a boss felled by a turret, a
  // fire zone or a summon must not hold back the next one for the rest of the match.
  engine::Debug::Log("Send boss dead action");
  rules.MiniBossDead();
  if (enemy->AuraController) enemy->AuraController->RPC_Stop();
  if (!attacker) {
    engine::Debug::LogWarning("Mini boss {0} died with no hero hit on it; its {1} USD go to nobody",
                              enemy->CurrentBossIndex(), reward);
    rules.DisplayMiniBossKilled(nullptr, reward);
    return;
  }
  // The dollars stay on the hero until the match pays them out (GameManager::RewardPlayerUSD).
  if (auto* xp = attacker->GetGameObject().GetComponent<PlayerXPController>()) xp->RPC_PlayerGainedUSD(reward);
  SendSessionBossData(attacker, reward);
  rules.DisplayMiniBossKilled(attacker, reward);
}

// Unlike a mini boss, a patroller killed without an attacker is skipped altogether. Without the
// remote config the reward is 0, but the record and the event still go out.
void EnemyAILifeController::CheckIfTreasurePatroller(Player* attacker) {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!HasStateAuthority() || !enemy || !attacker || enemy->IsAlly) return;
  if (enemy->EnemyData().EnemyStyleType != Enums::EnemyType::Patroller) return;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const float reward = remote ? remote->MiniBossData.TreasurePiggyPrice : 0.0f;
  if (auto* xp = attacker->GetGameObject().GetComponent<PlayerXPController>()) xp->RPC_PlayerGainedUSD(reward);
  SendSessionBossData(attacker, reward);
  EnemyAI::OnTreasureKilled.Raise(enemy, attacker, reward);
}

// The callers run at the state authority, so a kill is recorded only when the killer is that
// peer's own hero.
void EnemyAILifeController::SendSessionBossData(Player* attacker, float reward) {
  if (!attacker || attacker != EnemyMatchRules().LocalHero()) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  LastSessionCloudSaveDataController* record = hub ? hub->LastSessionDataController : nullptr;
  if (!record) return;
  engine::Debug::Log("Boss killed. Adding killed boss data to last session data");
  auto& data = record->LastSessionData.Data;
  if (!data.KilledBossData) data.KilledBossData.emplace();
  PlayerLastSessionKilledBoss entry;
  entry.KillTime = EnemyMatchRules().ElapsedTime();
  // The record holds the multiplied amount: a reward of 2 with a multiplier of 3 is stored as 6,
  // while the hero received the plain 2.
  entry.Reward = static_cast<float>(PlayerPrefsManager::USDMultiply()) * reward;
  data.KilledBossData->push_back(entry);
  record->SaveLastSesionData();
}

void EnemyAILifeController::SpawnPickup(const std::string& templateName) {
  net::NetworkObject* pickup =
      EnemySpawner::Spawn(Runner(), templateName, GetTransform().GetPosition() + engine::Vector3{0, 1, 0});
  if (!pickup) return;
  // Started like every dropped pickup: counted by the survive modes, valued by the co-op wave.
  if (auto* star = pickup->GetGameObject().GetComponent<XPStar>())
    star->RPC_InitStar();
  else
    engine::Debug::LogWarning("Dropped pickup {0} carries no XPStar; it is never started", templateName);
}

// A patroller drops its dollar pickup whatever the match rewards, and its star without the cap of
// CanSpawnStar. Others follow the match's reward type, and a type other than coin or XP drops
// nothing.
void EnemyAILifeController::SpawnReward() {
  EnemyAI* enemy = _relatedEnemy.Get();
  GameDataManager* data = GameDataManager::Instance();
  if (!enemy || !data) return;
  const SingleEnemyData& design = enemy->EnemyData();
  const TemplateData* star =
      design.RewardStarType == Enums::XPStarTypes::None ? nullptr : data->GetXpStar(design.RewardStarType);
  if (design.EnemyStyleType == Enums::EnemyType::Patroller) {
    SpawnPickup(data->USD());
    if (star) SpawnPickup(star->Name);
    return;
  }
  switch (EnemyMatchRules().EnemyRewardOnDeath()) {
    case Enums::EnemyRewardTypes::Coin:
      // Pickup and notice go together: without a coin template neither the drop nor the RPC
      // happens.
      if (const TemplateData* coin = data->Content().FindTemplate(data->Coin())) {
        SpawnPickup(coin->Name);
        EnemyMatchRules().RPC_CoinSpawned(coin->GetInt("XpAmount", 0));
      }
      break;
    case Enums::EnemyRewardTypes::XP:
      if (star && CanSpawnStar()) SpawnPickup(star->Name);
      break;
    default:
      break;
  }
}

// The cap holds in two modes only: with 19 stars on the map one more may drop, with 20 none.
// Elsewhere the number is not checked.
bool EnemyAILifeController::CanSpawnStar() const {
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  if (mode != Enums::GameMode::SurvivorIO && mode != Enums::GameMode::BounterHunter) return true;
  return EnemyMatchRules().StarsOnMap() < 20;
}

int EnemyAILifeController::GetEnemyXP() const {
  EnemyAI* enemy = _relatedEnemy.Get();
  GameDataManager* data = GameDataManager::Instance();
  if (!enemy || !data || enemy->EnemyData().RewardStarType == Enums::XPStarTypes::None) return 0;
  const TemplateData* star = data->GetXpStar(enemy->EnemyData().RewardStarType);
  return star ? star->GetInt("XpAmount", 0) : 0;
}

int EnemyAILifeController::KillerType(Player* attacker) {
  return attacker && attacker == EnemyMatchRules().LocalHero() ? 1 : 0;
}

void EnemyAILifeController::DestroyEnemy(float delay) {
  if (!Object() || !HasStateAuthority()) return;
  StartCoroutine(DespawnWithDelay(delay));
}

engine::Routine EnemyAILifeController::DespawnWithDelay(float delay) {
  EnemyAI* enemy = _relatedEnemy.Get();
  if (enemy && enemy->EnemyData().EnemyStyleType == Enums::EnemyType::MiniBoss) {
    AnimateHealthBar();
    enemy->RPC_AIDestroyed();
  }
  // Remembered before the wait, because a pooled object may be despawned and spawned again in the
  // meantime; the id check then keeps this old routine from removing the new enemy.
  const net::NetworkId id = Object()->Id();
  co_await engine::WaitForSeconds(delay);
  net::NetworkObject* self = Object();
  if (self && self->IsValid() && self->Id() == id && self->Runner()) self->Runner()->Despawn(self);
}

void EnemyAILifeController::RPC_EnemyStunned() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyStunned)) return;
  EnemyAI* enemy = _relatedEnemy.Get();
  // A stun arriving after death would otherwise pull the enemy out of its Dead state.
  if (!enemy || !enemy->StateMachineController || _enemyCurrentLife <= 0) return;
  enemy->StateMachineController->ChangeState(enemy->StateMachineController->StunnedState.get());
}

// Ends the enemy without a killer: EnemyDead is not called, so there are no rewards, while the
// spawn point is told just as after a kill.
void EnemyAILifeController::RPC_EnemyReachedDestination() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyReachedDestination)) return;
  GetGameObject().SetLayer(0);
  _enemyCurrentLife = 0;
  if (!HasStateAuthority()) return;
  EnemyAI* enemy = _relatedEnemy.Get();
  if (!enemy) return;
  if (IEnemySpawnPoint* home = enemy->GetRelatedArea()) home->RPC_EnemyKilled();
  if (enemy->DestoryAfterDeath) {
    // Makes the authority ignore hits that arrive during the despawn delay.
    _isDead = true;
    StopActing();
    DestroyEnemy(enemy->EnemyData().DeadDelayTime);
  } else {
    AnimateHealthBar();
    enemy->RPC_AIDestroyed();
  }
}
