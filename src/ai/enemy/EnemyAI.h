#pragma once
// The networked root of every enemy object: design data, level, home and spawn position, the damage
// of one hit, the sibling components that do the work, activation after spawn, mini-boss set-up,
// push-back from hero hits and the spawn area a mini boss blocks.
#include <optional>

#include "ai/enemy/IEnemyAttack.h"
#include "ai/enemy/IEnemyAura.h"
#include "ai/enemy/IEnemySpawnArea.h"
#include "ai/enemy/IEnemySpawnPoint.h"
#include "common/SingleEnemyData.h"
#include "heroes/IAttackableEnemy.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkRef.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class Player;
class EnemyAIStateMachine;
class EnemyAIMovementController;
class EnemyAIAnimationController;
class EnemyAILifeController;
class EnemyAIDebuffController;
class EnemyAISoundController;
class IEnemyTargetSource;

// Template values of an enemy object.
struct EnemyTemplateFlags {
  bool IsAlly = false;
  bool DestoryAfterDeath = true;
  bool EndGameOnDeath = false;
};

class EnemyAI : public net::NetworkBehaviour, public IAttackableEnemy {
 public:
  static inline engine::Event<engine::Transform*> OnEnemySpawned;
  // An enemy died of a hero's damage: (enemy, killer, is a mini boss).
  static inline engine::Event<engine::Transform*, Player*, bool> OnEnemyDead;
  // Host, for what the match shows: an attack started, a missile was fired.
  static inline engine::Event<EnemyAI*> OnEnemyAttacked;
  static inline engine::Event<EnemyAI*> OnEnemyMissileFired;
  // Host: a treasure patroller was killed by a hero, who earned the dollars.
  static inline engine::Event<EnemyAI*, Player*, float> OnTreasureKilled;

  EnemyAI(const SingleEnemyData* data, EnemyTemplateFlags flags);

  // The kind's shared design record: read only, whatever a single enemy's life becomes.
  const SingleEnemyData& EnemyData() const { return _data ? *_data : _noData; }

  const bool IsAlly;
  const bool DestoryAfterDeath;
  const bool EndGameOnDeath;

  net::Networked<bool> IsInited{this, false};
  net::Networked<bool> IsDead{this, false};
  net::Networked<engine::Vector3> InitialPosition{this};
  net::Networked<net::NetworkRef<net::NetworkBehaviour>> RelatedArea{this};
  net::Networked<int> EnemyLevel{this, 0};

  engine::Ref<EnemyAIStateMachine> StateMachineController;
  engine::Ref<EnemyAIMovementController> MovementController;
  engine::Ref<EnemyAIAnimationController> AnimationController;
  engine::Ref<EnemyAILifeController> LifeController;
  engine::Ref<EnemyAIDebuffController> DebuffController;
  engine::Ref<EnemyAISoundController> SoundController;
  IEnemyAttack* AttackController = nullptr;
  IEnemyAura* AuraController = nullptr;
  int TargetLayer = 0;

  int GetEnemyDamage() const { return _calculatedEnemyDamage; }
  int CurrentBossIndex() const { return _currentBossIndex; }
  // The spawn position this enemy belongs to, or null.
  IEnemySpawnPoint* GetRelatedArea() const;
  // What the enemy's attack aims at (its state machine), or null.
  IEnemyTargetSource* TargetSource() const;

  IEnemyHitSource* EnemyLife() const override;
  IEnemyDebuffTarget* EnemyDebuffs() const override;
  net::NetworkObject* EnemyObject() const override;

  void RPC_Init(net::NetworkBehaviour* relatedbase, engine::Vector3 position, int enemyLevel);
  void RPC_InitBoss(int currentBoss, bool fromRemote, net::NetworkObject* templateObject, bool willBlockSpawnArea);
  void RPC_AIDestroyed();

  float GetUSDReward() const;
  void PushedBack(net::NetworkObject* attacker, float pushRate);
  bool CheckObstaclesBehind(const engine::Vector3& pushPos);
  void BlockClosestSpawnArea();
  void UnblockClosestSpawnArea();

  void SetEnemyDamage();
  void ModifyEnemiesForInitialHuntMatches();
  void ModifyEnemiesForInitialSurviveMatches();
  void SetTargetLayer();

  // (int)(value x 1.6^level), in single precision, truncated and saturated.
  static int ScaleByLevel(float value, int level);
  // The survive-mode early-match factor for this many survive plays: early (< 2), mid (2, 3) or none.
  static float SurviveFactor(int plays, float early, float mid);

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FindSiblings();
  void CheckSpawningDelayComplete();
  void CheckIfEnemyWaitOnStartup();
  // Past the start-up wait: the state machine starts (and the aura with it); without one, the aura.
  void Activate();

  const SingleEnemyData* _data;
  static inline const SingleEnemyData _noData{};
  int _calculatedEnemyDamage = 0;
  int _currentBossIndex = -1;
  int _defaultLayer = 0;
  net::TickTimer _delayedActivationTimer;
  float _enemyWaitAfterSpawn = 0.7f;
  net::TickTimer _enemyTimer;
  bool _isInitialAttackDelayPassed = false;
  bool _isSpawningDelayPassed = false;
  IEnemySpawnArea* _blockedSpawnArea = nullptr;
};
