#pragma once
// The networked life of an enemy and the single entry of every hit on it (RPC_EnemyDamaged): aggro,
// damage quests, critical and stun rolls, push-back, and at zero life the death: effect, dollars of
// mini bosses and patrollers, pickups, the killer's life leech, XP and kill quests, the spawn
// position told and the despawn.
#include <optional>
#include <string>

#include "common/Enums.h"
#include "heroes/IEnemyHitSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class EnemyAI;
class EnemyAIHealhBar;
class Player;

class EnemyAILifeController : public net::NetworkBehaviour, public IEnemyHitSource {
 public:
  // After every hit that leaves the enemy alive: (last attacker, max life, current life).
  engine::Event<Player*, int, int> OnEnemyDamaged;

  std::string _damageTakenText;
  std::string _damageTakenEffect;

  int EnemyMaxLife() const { return _enemyMaxLife; }
  int EnemyCurrentLife() const { return _enemyCurrentLife; }
  int LastDamageTaken() const { return _lastDamageTaken; }
  bool IsKilled() const { return _isDead; }
  Player* LastAttacker() const { return _lastAttacker.Get(); }
  EnemyAIHealhBar* GetEnemyHealBar() const { return _healtBar.Get(); }

  void RPC_EnemyDamaged(net::NetworkObject* attacker, int damage, net::NetworkObject* summonAttacker) override;
  const SingleEnemyData* HitterEnemyData() const override;
  void RPC_EnemyStunned() override;
  void RPC_EnemyReachedDestination();
  void SetLife(int enemyLevel);
  void SetRemoteLife(int life);
  // The life this enemy's level scales instead of its kind's design health (a remote boss life).
  void SetBaseHealth(std::optional<int> health) { _baseHealth = health; }

  int GetEnemyXP() const;
  bool CanSpawnStar() const;
  // (int)(share x max life) healed to a killer with life leech h: 20 %, or 0.05 h + 0.2 above 1.
  static int LeechAmount(float h, int enemyMaxLife);

  void Spawned() override;
  void ResetState() override;

 private:
  void SetAttacker(net::NetworkObject* attacker);
  bool GetStatProbability(Enums::StatTypes stat);
  void AgroToAttackerIfOnIdleState();
  void SpawnDamageTakenEffect();
  void SpawnDamageTakenText(int damageTaken);
  void AnimateHealthBar();
  void EnemyDead(Player* attacker, net::NetworkObject* attackerSummon);
  void StopActing();
  void CheckIsMiniBoss(Player* attacker);
  void CheckIfTreasurePatroller(Player* attacker);
  void SendSessionBossData(Player* attacker, float reward);
  void SpawnReward();
  void SpawnPickup(const std::string& templateName);
  static int KillerType(Player* attacker);
  void DestroyEnemy(float delay);
  engine::Routine DespawnWithDelay(float delay);
  void ModifyEnemiesForInitialSurviveMatches();

  bool _isDead = false;
  net::Networked<int> _enemyMaxLife{this, 0};
  net::Networked<int> _enemyCurrentLife{this, 0};
  net::Networked<int> _lastDamageTaken{this, 0};
  engine::Ref<EnemyAI> _relatedEnemy;
  engine::Ref<EnemyAIHealhBar> _healtBar;
  engine::Ref<Player> _lastAttacker;
  std::optional<int> _baseHealth;
};
