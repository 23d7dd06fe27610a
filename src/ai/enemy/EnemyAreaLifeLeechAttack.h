#pragma once
// A boss's aura: while switched on it damages every hero near the boss once a second and replays
// the boss's attack with a mode effect every three seconds. In rage mode every fixed share of the
// boss's maximum life that the heroes knock off raises the aura's damage, adds a trophy to the
// match's earnings and pays the hitting hero 0.01 dollars (at most one of each per hit). In the
// bounty hunt the step sizes and the boss's life come from remote configuration.
#include <string>
#include <vector>

#include "ai/enemy/IEnemyAura.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class EnemyAI;
class Player;

class EnemyAreaLifeLeechAttack : public net::NetworkBehaviour, public IEnemyAura {
 public:
  enum class StepKind { Damage, Trophy, Cash };
  // Host: the aura was switched on or off; a life step was taken (the step's number, the hero paid
  // for a cash step or null).
  static inline engine::Event<EnemyAI*, bool> OnAuraSwitched;
  static inline engine::Event<EnemyAI*, StepKind, int, Player*> OnLifeStep;
  // Host: a trophy step; the survive and bounty manager adds the trophy to the match's earnings.
  static inline engine::Event<EnemyAI*> OnTrophyStep;

  // Life per step: trunc(maxLife x percent / 100), at least 1 so a small boss or a 0 % setting
  // does not pay on every hit.
  static int LifePerStep(int maxLife, int percent);

  std::string _linkTemplate;
  bool _isRageMode = false;
  float _attackRange = 4;
  int _damageIncreaseAmountOnLifeDec = 5;
  int _nextTrophyLifeDecreaseAmount = 2;
  int _nextCashLifeDecreaseAmount = 10;
  int _nextDamageIncLifeDecreaseAmount = 2;
  float CashStepUSD = 0.01f;

  void RPC_Attack() override;
  void RPC_Stop() override;
  void RPC_IncreaseDamageBoost(float damageBoost);
  void RPC_SetRequiredHPForNextTrophyReward();
  void RPC_SetRequiredHPForNextCashReward();
  void RPC_SetRequiredHPForNextDamageIncrease();
  void OnBossDamaged(Player* attacker, int maxLife, int currentLife);

  bool IsActive() const { return _isActive; }
  float DamageBoost() const { return _damageBoost; }
  int DamageStep() const { return _currentDamageIncreaseStep; }
  int TrophyStep() const { return _currentTrophyRewardStep; }
  int CashStep() const { return _currentCashRewardStep; }
  int TrophyLifePerStep() const { return _nextTrophyRewardLifeTreshold; }
  int CashLifePerStep() const { return _nextCashRewardLifeTreshold; }
  int DamageLifePerStep() const { return _nextDamageIncreaseLifeTreshold; }
  const std::vector<engine::Ref<Player>>& PlayersInRange() const { return _playersInRange; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void CheckArea();
  void PlayBossAnimation();
  void SendBossIdle();
  engine::Routine SetRemoteLifeLater(int life);

  engine::Ref<EnemyAI> _relatedEnemy;
  net::TickTimer _enemyAttackTimer;
  net::TickTimer _enemyAttackAnimationTimer;
  std::vector<net::LagCompensatedHit> _hits;
  net::Networked<float> _damageBoost{this, 0};
  engine::Ref<net::NetworkObject> _spawnedAuraEffect;
  bool _isActive = false;
  std::vector<engine::Ref<Player>> _playersInRange;
  int _nextRequiredHpForTrophyReward = 0;
  int _nextRequiredHpForCashReward = 0;
  int _nextRequiredHpForDamageIncrease = 0;
  int _currentTrophyRewardStep = 0;
  int _currentCashRewardStep = 0;
  int _currentDamageIncreaseStep = 0;
  int _nextTrophyRewardLifeTreshold = 1;
  int _nextCashRewardLifeTreshold = 1;
  int _nextDamageIncreaseLifeTreshold = 1;
  engine::Subscriptions _subscriptions;
};
