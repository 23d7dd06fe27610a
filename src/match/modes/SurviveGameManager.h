#pragma once
// The mode manager of the survive mode and the bounty hunt. It counts the survive waves the
// survivor areas report and turns them into the match's earnings (survive only), keeps a heal area
// on the map that moves every 15 s, and counts the standard enemies and pickups on the map.
#include <vector>

#include "common/Enums.h"
#include "match/WaveHooks.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class Map;
class Player;

class SurviveGameManager : public net::NetworkBehaviour, public engine::Singleton<SurviveGameManager> {
 public:
  struct InGameBankDataEarnings {
    Enums::RewardType RewardType = Enums::RewardType::Trophy;
    int amount = 0;
  };

  // The survivor areas' next wave (area wave index); the treasure chicken listens.
  static inline engine::Event<int>& OnNextWave = WaveHooks::OnSurviveNextWave;
  // Host: a heal area was placed at this position.
  static inline engine::Event<engine::Vector3> OnHealAreaSpawned;
  // A survive wave end was counted (the waves ended so far).
  static inline engine::Event<int> OnWaveEnded;

  // The earning of a survive wave end with w survive waves ended before it.
  static InGameBankDataEarnings EarningForWave(int w, bool& earns);
  // A heal-area point around c from a draw (u, v) inside the unit circle: within 10 on each axis,
  // never closer than 3.
  static engine::Vector3 HealAreaPoint(const engine::Vector3& c, engine::Vector2 draw);

  std::string _healAreaPrefab = "HealArea";
  float _healAreaSpawnTreshold = 15;

  void RPC_CurrentWaveEnded(int wave);
  void IncreaseTrophy(int amount);
  void IncreaseBattleToken(int amount);
  InGameBankDataEarnings GetCurrentRecord(Enums::RewardType targetReward) const;
  void ForceSpawnNewWave();
  void CalculateReward();
  void SpawnHealArea();
  engine::Vector3 GetSpawnPos() const;

  bool IsActive() const { return _isActive; }
  int CurrentWave() const { return _currentWave; }
  int TotalStarCountOnMap() const { return _totalStarCountOnMap; }
  int EnemiesOnMap() const { return static_cast<int>(_enemiesOnMap.size()); }
  const std::vector<InGameBankDataEarnings>& Earnings() const { return _earnings; }

  void Spawned() override;
  void FixedUpdateNetwork() override;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GameStarted();
  void Increase(Enums::RewardType type, int amount);
  void EnemySpawned(engine::Transform* enemy);
  void EnemyDead(engine::Transform* enemy);
  void StarCollected();

  bool _isActive = false;
  net::Networked<int> _currentWave{this, 0};
  engine::Ref<net::NetworkObject> _healAreaOnMap;
  std::vector<engine::Ref<engine::Transform>> _enemiesOnMap;
  int _totalStarCountOnMap = 0;
  engine::Ref<Player> _localPlayer;
  std::vector<InGameBankDataEarnings> _earnings;
  net::TickTimer _healAreaSpawnTimer;
  engine::Subscriptions _subscriptions;
};
