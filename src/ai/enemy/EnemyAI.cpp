/*
 * Carries an enemy from spawn to death. Spawned looks up the sibling components; RPC_Init places
 * the enemy, sets life and damage from its level and starts one of two start-up timers. The host's
 * tick waits for that timer, then hands control to the state machine or, without one, to the aura.
 * ActivationDelay decides which timer, which tick check and which starting layer apply.
 * RPC_InitBoss adds the boss index, which GetUSDReward reads later, and may block a spawn area,
 * which UnblockClosestSpawnArea opens again.
 */
#include "ai/enemy/EnemyAI.h"

#include <cmath>

#include "ai/enemy/BossAIStateMachine.h"
#include "ai/enemy/EnemyAIAnimationController.h"
#include "ai/enemy/EnemyAIDeadState.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemyPlayerRecords.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "ai/enemy/IEnemyTargetSource.h"
#include "common/GameContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/Rpc.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "services/RemoteConfigDataManager.h"

EnemyAI::EnemyAI(const SingleEnemyData* data, EnemyTemplateFlags flags)
    : IsAlly(flags.IsAlly),
      DestoryAfterDeath(flags.DestoryAfterDeath),
      EndGameOnDeath(flags.EndGameOnDeath),
      _data(data) {}

// Level 0 leaves the value as it is, since the factor is then 1. A value of 10 at level 2 gives 10
// x 2.56 = 25.6, which becomes 25.
int EnemyAI::ScaleByLevel(float value, int level) {
  const float factor = std::pow(1.6f, static_cast<float>(level));
  return engine::SaturatingToInt(static_cast<float>(factor * value));
}

float EnemyAI::SurviveFactor(int plays, float early, float mid) {
  if (plays < 2) return early;
  if (plays <= 3) return mid;
  return 1.0f;
}

void EnemyAI::Awake() {
  // Must be read before the layer is changed below; otherwise the end of the activation delay
  // would restore layer 0 and the enemy would stay hidden.
  _defaultLayer = GetGameObject().GetLayer();
  // Hidden from hero searches until the activation delay has passed.
  if (EnemyData().ActivationDelay > 0) GetGameObject().SetLayer(0);
}

// Forces only the height to 0.5 and keeps x and z. An RPC_Init that comes later replaces the whole
// position, height included.
void EnemyAI::Start() {
  engine::Vector3 p = GetTransform().GetPosition();
  GetTransform().SetPosition({p.x, 0.5f, p.z});
}

void EnemyAI::ResetState() {
  // A pooled enemy comes back as new: activation, boss index, blocked area, timers.
  _calculatedEnemyDamage = 0;
  _currentBossIndex = -1;
  _delayedActivationTimer = net::TickTimer::None();
  _enemyTimer = net::TickTimer::None();
  _isInitialAttackDelayPassed = false;
  _isSpawningDelayPassed = false;
  // Drops the pointer without opening the area, so UnblockClosestSpawnArea has to run before the
  // reset if the area is to spawn again.
  _blockedSpawnArea = nullptr;
  GetGameObject().SetLayer(EnemyData().ActivationDelay > 0 ? 0 : _defaultLayer);
}

void EnemyAI::SetTargetLayer() { TargetLayer = physics::LayerMask::NameToLayer(IsAlly ? "Enemy" : "Player"); }

// A sibling may be absent, which leaves its reference null; that is why the methods here test a
// controller before they use it.
void EnemyAI::FindSiblings() {
  engine::GameObject& go = GetGameObject();
  StateMachineController = go.GetComponent<EnemyAIStateMachine>();
  MovementController = go.GetComponent<EnemyAIMovementController>();
  AnimationController = go.GetComponent<EnemyAIAnimationController>();
  AttackController = go.GetComponent<IEnemyAttack>();
  AuraController = go.GetComponent<IEnemyAura>();
  LifeController = go.GetComponent<EnemyAILifeController>();
  DebuffController = go.GetComponent<EnemyAIDebuffController>();
  SoundController = go.GetComponent<EnemyAISoundController>();
}

void EnemyAI::Spawned() {
  SetTargetLayer();
  FindSiblings();
  InitialPosition = GetTransform().GetPosition();
  // Raised last, so that listeners find the siblings and the home position already set.
  OnEnemySpawned.Raise(&GetTransform());
}

IEnemyHitSource* EnemyAI::EnemyLife() const { return LifeController.Get(); }

IEnemyDebuffTarget* EnemyAI::EnemyDebuffs() const { return DebuffController.Get(); }

// Returns null for an invalid object too, so that callers need a single null test.
net::NetworkObject* EnemyAI::EnemyObject() const {
  net::NetworkObject* obj = Object();
  return obj && obj->IsValid() ? obj : nullptr;
}

// The first Get reads the networked value and the second resolves the reference. The cast gives
// null both for an empty reference and for a behaviour that is not a spawn point.
IEnemySpawnPoint* EnemyAI::GetRelatedArea() const { return dynamic_cast<IEnemySpawnPoint*>(RelatedArea.Get().Get()); }

IEnemyTargetSource* EnemyAI::TargetSource() const {
  // A boss machine that runs drives the enemy: its attacks aim at that machine's target, never at
  // the other machine's.
  if (auto* boss = GetGameObject().GetComponent<BossAIStateMachine>(); boss && boss->CurrentState()) return boss;
  if (StateMachineController) return StateMachineController.Get();
  return GetGameObject().GetComponent<IEnemyTargetSource>();
}

void EnemyAI::Activate() {
  if (StateMachineController)
    StateMachineController->ActivateEnemy();
  else if (AuraController)
    AuraController->RPC_Attack();
}

// Replaces the home position taken in Spawned. The level has to be stored before SetEnemyDamage
// runs, because the damage is scaled from the stored level.
void EnemyAI::RPC_Init(net::NetworkBehaviour* relatedbase, engine::Vector3 position, int enemyLevel) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_Init, relatedbase, position, enemyLevel)) return;
  IsInited = true;
  GetTransform().SetPosition(position);
  InitialPosition = position;
  RelatedArea = net::NetworkRef<net::NetworkBehaviour>(relatedbase);
  EnemyLevel = enemyLevel;
  if (LifeController) LifeController->SetLife(enemyLevel);
  // Only one timer starts: a delay of 3 runs _delayedActivationTimer for 3 seconds, while a delay
  // of 0 runs _enemyTimer for 0.7 seconds.
  if (EnemyData().ActivationDelay != 0)
    _delayedActivationTimer = net::TickTimer::CreateFromSeconds(Runner(), EnemyData().ActivationDelay);
  else
    _enemyTimer = net::TickTimer::CreateFromSeconds(Runner(), _enemyWaitAfterSpawn);
  SetEnemyDamage();
}

// Starts again from the design damage, so repeated calls do not pile up the early-match factors.
// The two modifiers require different game modes, so at most one of them changes the result.
void EnemyAI::SetEnemyDamage() {
  _calculatedEnemyDamage = ScaleByLevel(EnemyData().EnemyDamage, EnemyLevel);
  ModifyEnemiesForInitialHuntMatches();
  ModifyEnemiesForInitialSurviveMatches();
}

// Applies while the played count is 0, 1 or 2. It multiplies the stored damage, so it belongs
// after the level scaling and truncates a second time: 25 with a factor of 0.5 becomes 12.
void EnemyAI::ModifyEnemiesForInitialHuntMatches() {
  if (GameContext::CurrentGameMode() != Enums::GameMode::Hunt) return;
  if (EnemyPlayerRecords::TotalPlayedMatchCount() > 2) return;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  const auto& f = remote->InitialMatchsEnemyData;
  const float factor = EnemyData().EnemyStyleType == Enums::EnemyType::MiniBoss ? f.HuntEarlyBossDamageAmount
                                                                                : f.HuntEarlyEnemyDamageAmount;
  _calculatedEnemyDamage = engine::SaturatingToInt(factor * static_cast<float>(_calculatedEnemyDamage));
}

// Melee enemies keep their full damage. For the others a play count of 1 takes the early factor, 3
// the mid factor, and 4 leaves the damage unchanged.
void EnemyAI::ModifyEnemiesForInitialSurviveMatches() {
  if (GameContext::CurrentGameMode() != Enums::GameMode::SurvivorIO) return;
  if (EnemyData().attackRange == Enums::AttackRangeTypes::Melee) return;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  const auto& f = remote->InitialMatchsEnemyData;
  const float factor = SurviveFactor(EnemyPlayerRecords::SurvivePlayCount(), f.SurviveEarlyEnemyDamageAmount,
                                     f.SurviveMidEnemyDamageAmount);
  _calculatedEnemyDamage = engine::SaturatingToInt(factor * static_cast<float>(_calculatedEnemyDamage));
}

void EnemyAI::FixedUpdateNetwork() {
  if (!HasStateAuthority()) return;
  CheckSpawningDelayComplete();
  CheckIfEnemyWaitOnStartup();
}

void EnemyAI::CheckSpawningDelayComplete() {
  if (EnemyData().ActivationDelay == 0 || _isSpawningDelayPassed) return;
  // Also passes for a timer that was never started, so the wait exists only once RPC_Init has
  // armed it.
  if (!_delayedActivationTimer.ExpiredOrNotRunning(Runner())) return;
  // The layer comes back before activation, so the enemy can be found by hero searches from the
  // moment it acts.
  GetGameObject().SetLayer(_defaultLayer);
  Activate();
  _isSpawningDelayPassed = true;
}

void EnemyAI::CheckIfEnemyWaitOnStartup() {
  if (EnemyData().ActivationDelay > 0 || _isInitialAttackDelayPassed) return;
  if (!_enemyTimer.ExpiredOrNotRunning(Runner())) return;
  Activate();
  _isInitialAttackDelayPassed = true;
}

void EnemyAI::RPC_InitBoss(int currentBoss, bool fromRemote, net::NetworkObject* templateObject,
                           bool willBlockSpawnArea) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_InitBoss, currentBoss, fromRemote, templateObject,
              willBlockSpawnArea))
    return;
  EnemyMatchRules().MiniBossSpawned(GetTransform());
  // The spawned boss turns; the template it came from stays as authored.
  GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, -135, 0));
  _currentBossIndex = currentBoss;
  // Stays empty when the life is not remote or the index has no entry. With three entries, index 2
  // is read and index 3 only logs the warning.
  std::optional<int> remoteLife;
  if (fromRemote) {
    const SingleMatchBossRemoteData* bosses = EnemyMatchRules().RaidMiniBossData();
    if (bosses && currentBoss >= 0 && currentBoss < static_cast<int>(bosses->BossHps.size()))
      remoteLife = bosses->BossHps[static_cast<size_t>(currentBoss)];
    else
      engine::Debug::LogWarning("Boss {0} has no remote life entry; design life {1} kept", currentBoss,
                                EnemyData().EnemyHealth);
  }
  if (LifeController) {
    LifeController->SetBaseHealth(remoteLife);
    LifeController->SetLife(0);
  }
  if (willBlockSpawnArea) BlockClosestSpawnArea();
}

void EnemyAI::RPC_AIDestroyed() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_AIDestroyed)) return;
  // Only the authority writes the networked flag, and it does so before the switch to the dead
  // state; the switch itself happens on each peer that runs this body.
  if (HasStateAuthority()) IsDead = true;
  if (StateMachineController) StateMachineController->ChangeState(StateMachineController->DeadState.get());
  if (EndGameOnDeath) EnemyMatchRules().KingDead();
}

// The order of the tests matters: a player whose gameplay is not completed gets the tutorial price
// even with zero matches played. Only after both special prices does the boss index count, and an
// enemy still at index -1 pays 0.
float EnemyAI::GetUSDReward() const {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return 0;
  const auto& bossData = remote->MiniBossData;
  if (!EnemyPlayerRecords::IsGamePlayCompleted()) return bossData.TutorialBossPrice;
  if (EnemyPlayerRecords::TotalPlayedMatchCount() <= 0) return bossData.FirstBossPrice;
  const SingleMatchBossRemoteData* bosses = EnemyMatchRules().RaidMiniBossData();
  if (!bosses || _currentBossIndex < 0 || _currentBossIndex >= static_cast<int>(bosses->BossRewards.size())) {
    engine::Debug::LogWarning("Boss {0} has no remote reward entry; it pays 0", _currentBossIndex);
    return 0;
  }
  return bosses->BossRewards[static_cast<size_t>(_currentBossIndex)];
}

void EnemyAI::PushedBack(net::NetworkObject* attacker, float pushRate) {
  if (!HasStateAuthority() || !EnemyData().CanMove() || !attacker) return;
  engine::Vector3 d = GetTransform().GetPosition() - attacker->GetTransform().GetPosition();
  // An attacker on the same spot gives no direction; the zero vector then leaves the enemy where
  // it is instead of dividing by zero.
  d = d.Magnitude() > 0.00001f ? d.Normalized() : engine::Vector3::Zero();
  // Height is dropped after normalising, so a height difference shortens the push: an offset of
  // (3, 4, 0) with a rate of 2 moves the enemy 1.2 along x, not 2.
  const engine::Vector3 push{d.x * pushRate, 0, d.z * pushRate};
  if (CheckObstaclesBehind(push)) return;
  GetTransform().SetPosition(GetTransform().GetPosition() + push);
}

// Casts a ray from the enemy over exactly the push length, against every layer. False can also
// mean that no test was made: no authority, no runner or a push of zero length.
bool EnemyAI::CheckObstaclesBehind(const engine::Vector3& pushPos) {
  net::NetworkRunner* runner = Runner();
  if (!HasStateAuthority() || !runner) return false;
  const float length = pushPos.Magnitude();
  if (length <= 0) return false;
  net::LagCompensatedHit hit;
  return runner->LagCompensation().Raycast(GetTransform().GetPosition(), pushPos.Normalized(), length,
                                           Object()->InputAuthority(), hit, physics::LayerMask::Everything);
}

void EnemyAI::BlockClosestSpawnArea() {
  float best = 999999;
  IEnemySpawnArea* nearest = nullptr;
  for (IEnemySpawnArea* area : IEnemySpawnArea::All()) {
    const float d = engine::Vector3::Distance(area->AreaPosition(), GetTransform().GetPosition());
    // On equal distances the later area wins. With no area in range of the starting bound, nearest
    // stays null and nothing is blocked.
    if (d <= best) {
      best = d;
      nearest = area;
    }
  }
  // Remembered so that the same area is opened later, even if the enemy has moved closer to
  // another one.
  _blockedSpawnArea = nearest;
  if (nearest) nearest->BlockSpawning();
}

void EnemyAI::UnblockClosestSpawnArea() {
  if (_blockedSpawnArea) _blockedSpawnArea->UnblockSpawning();
}
