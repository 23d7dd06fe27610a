#pragma once
// The match's holder of the two enemy rules every enemy reads: the state enemies start in and fall
// back to, and what a dead enemy drops. The rules come from the spawned map's content (its
// "EnemyController" member); the controller also answers the enemies' other questions about the
// match and relays its pause and end to them.
#include <string>

#include "ai/enemy/IEnemyMatchRules.h"
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

class Map;

class EnemyController : public net::NetworkBehaviour,
                        public IEnemyMatchRules,
                        public engine::Singleton<EnemyController> {
 public:
  static EnemyController* Instance() { return engine::Singleton<EnemyController>::Instance(); }
  // Every match scene gets its controller from now on.
  static void AddToMatchScenes();

  Enums::EnemyAIStates DefaultState = Enums::EnemyAIStates::Idle;
  Enums::EnemyRewardTypes RewardOnDeath = Enums::EnemyRewardTypes::None;

  // The rules of a map, from content/maps/<name>.json; Idle and None when the map names none.
  static void ReadMapRules(const std::string& mapName, Enums::EnemyAIStates& state, Enums::EnemyRewardTypes& reward);
  void ApplyMapRules(const std::string& mapName);

  // IEnemyMatchRules.
  Enums::EnemyAIStates GameEnemiesDefaultState() const override { return DefaultState; }
  Enums::EnemyRewardTypes EnemyRewardOnDeath() const override { return RewardOnDeath; }
  void RPC_CoinSpawned(int amount) override;
  bool IsGamePaused() const override;
  bool IsGameActive() const override;
  int ElapsedTime() const override;
  Player* LocalHero() const override;
  void KingDead() override;
  const SingleMatchBossRemoteData* RaidMiniBossData() const override { return nullptr; }

  int SpawnedCoinValue() const { return _totalSpawnedCoinOnWave; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int _totalSpawnedCoinOnWave = 0;
  engine::Subscriptions _subscriptions;
};
