#pragma once
// The match's holder of the enemy rules and of the map's spawn areas. It reads the two rules every
// enemy reads (the state enemies start in and fall back to, what a dead enemy drops) from the
// spawned map's content and places the map's spawn areas, counts the areas cleared in a co-op wave,
// starts the next wave in every area and keeps the co-op coin pool of the current wave. It also
// answers the enemies' other questions about the match and relays its pause and end to them.
#include <optional>
#include <string>
#include <vector>

#include "ai/enemy/IEnemyMatchRules.h"
#include "common/Enums.h"
#include "common/TrySceneSwitch.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class EnemySpawnAreaBase;
class Map;
class Player;

class EnemyController : public net::NetworkBehaviour,
                        public IEnemyMatchRules,
                        public engine::Singleton<EnemyController> {
 public:
  // The map's areas were placed (host).
  static inline engine::Event<EnemyController*> OnSpawnAreasPlaced;
  // A co-op area was cleared: (areas cleared in this wave, areas on the map); the count is back to 0
  // once the wave is over.
  static inline engine::Event<int, int> OnAreaCleared;
  // The wave-end share gave a hero coins: (hero, share, booster bonus).
  static inline engine::Event<Player*, int, int> OnCoinsShared;

  static EnemyController* Instance() { return engine::Singleton<EnemyController>::Instance(); }
  // Every match scene gets its controller from now on.
  static void AddToMatchScenes();

  Enums::EnemyAIStates DefaultState = Enums::EnemyAIStates::Idle;
  Enums::EnemyRewardTypes RewardOnDeath = Enums::EnemyRewardTypes::None;

  // The rules of a map, from content/maps/<name>.json; Idle and None when the map names none.
  static void ReadMapRules(const std::string& mapName, Enums::EnemyAIStates& state, Enums::EnemyRewardTypes& reward);
  void ApplyMapRules(const std::string& mapName);
  // Host: places the map's spawn areas, each spawned with the map's pose. The clock is spawned
  // before, so the areas read the match length.
  void SpawnMapAreas(Map& map);

  // The placed areas that can spawn (an area without waves or points is left out), in map order.
  std::vector<EnemySpawnAreaBase*> GetSpawnPositions() const;

  // Host: a co-op area is clear; the co-op wave ends once every area is.
  void AreaCleared();
  void RPC_PlayerCollectedCoin(net::NetworkObject* collectedPlayer, int coinAmount);
  // The wave-end bonus of a hero's coin boosters: a tenth of the wave's dropped coins each.
  int CalculateCoinIncomeFromCoinBosster(Player* player) const;

  // The co-op countdown ended: every area places its current wave (WaveHooks::SpawnNextWaves).
  void SpawnNextWaves();
  // The co-op wave ended: the coins nobody picked up are shared out (WaveHooks::ShareRemainingCoins).
  void RPC_ShareRemainingCoins();
  // The survive tutorial ended: every survivor batch area places its current wave, inactive or not
  // (WaveHooks::ForceSpawnNewSurviveWave).
  void ForceSpawnNewWave();
  // The gameplay tutorial lets enemies come: areas that wait for it may spawn.
  void ActivateReadyOnSpawnAreas();
  int AreaCount() const { return static_cast<int>(GetSpawnPositions().size()); }
  // Areas cleared in the current co-op wave; the coin pool of the current wave.
  int ClearedAreaCount() const { return _clearedAreaCount; }
  int TotalSpawnedCoinOnWave() const { return _totalSpawnedCoinOnWave; }
  int CollectedCoinCountOnWave() const { return _collectedCoinCountOnWave; }

  // IEnemyMatchRules.
  Enums::EnemyAIStates GameEnemiesDefaultState() const override { return DefaultState; }
  Enums::EnemyRewardTypes EnemyRewardOnDeath() const override { return RewardOnDeath; }
  void RPC_CoinSpawned(int amount) override;
  bool IsGamePaused() const override;
  bool IsGameActive() const override;
  // The try-out controls' switch.
  bool IsEnemyAttackDisabled() const override { return TrySceneSwitch::IsEnemyAttackDisabled(); }
  int ElapsedTime() const override;
  Player* LocalHero() const override;
  void KingDead() override;
  // The boss calls go to the scene's mini-boss controller (none: no schedule).
  const SingleMatchBossRemoteData* RaidMiniBossData() const override;
  std::optional<engine::Vector3> RejectingBossPosition() const override;
  void MiniBossSpawned(engine::Transform& boss) override;
  void MiniBossDead() override;
  void DisplayMiniBossKilled(Player* killer, float usd) override;
  int StarsOnMap() const override;

  int SpawnedCoinValue() const { return _totalSpawnedCoinOnWave; }

  void Spawned() override;
  void ResetState() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The two heroes of a co-op match in participant order; false (logged) for any other count.
  bool TwoHeroes(Player*& a, Player*& b) const;
  void GiveCoins(Player* hero, int amount) const;

  net::Networked<int> _clearedAreaCount{this, 0};
  std::vector<engine::Ref<EnemySpawnAreaBase>> _spawnAreas;
  net::Networked<int> _totalSpawnedCoinOnWave{this, 0};
  net::Networked<int> _collectedCoinCountOnWave{this, 0};
  engine::Subscriptions _subscriptions;
};
