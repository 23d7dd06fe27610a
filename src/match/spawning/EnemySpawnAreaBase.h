#pragma once
// What every spawn area kind shares: its spawn points and waves, the current wave, the weighted
// roll of the next enemy, the choice of a free point, the five ways of placing enemies, the count
// of its living enemies and the wave advance. The kinds decide when and how many to place.
#include <string>
#include <vector>

#include "ai/enemy/IEnemySpawnArea.h"
#include "common/Enums.h"
#include "common/WavesData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class EnemyAI;
class EnemySpawnPos;
struct SingleEnemyData;

class EnemySpawnAreaBase : public net::NetworkBehaviour, public IEnemySpawnArea {
 public:
  // An enemy of this area was placed on the map.
  static inline engine::Event<EnemySpawnAreaBase*, EnemyAI*> OnAreaEnemySpawned;
  // The area moved to its next wave (CurrentWave and WaveAfterLastWave already changed).
  static inline engine::Event<EnemySpawnAreaBase*> OnAreaWaveAdvanced;

  static constexpr float RingRadius = 5.0f;
  static constexpr float RingHeight = 0.5f;

  // The live areas of the match, in spawn order.
  static const std::vector<EnemySpawnAreaBase*>& AllAreas() { return Areas(); }

  // Set by the area's template before it is spawned: the name it has in its map, the map's name
  // (the key of the remote wave times), its type and its waves.
  void Configure(std::string areaName, std::string mapName, Enums::EnemyAISpawnAreaTypes type, WavesData waves);
  const std::string& AreaName() const { return _areaName; }
  const std::string& MapName() const { return _mapName; }
  virtual const char* KindName() const = 0;

  Enums::EnemyAISpawnAreaTypes SpawnAreaType() const { return _spawnAreaType; }
  const WavesData& SpawnAreaWaves() const { return _spawnAreaWaves; }
  int WaveCount() const { return static_cast<int>(_spawnAreaWaves.SpawnAreaWavesData.size()); }
  // An area without waves or without spawn points never becomes active.
  bool IsUsable() const { return WaveCount() > 0 && !_spawnPositions.empty(); }

  bool IsActive = false;
  bool IsInitialEnemiesSpawned = false;

  bool IsOnIdle() const { return _isOnIdle; }
  int CurrentWave() const { return _currentWave; }
  int WaveAfterLastWave() const { return _waveAfterLastWave; }
  float TargetLostDistanceMultiplier() const { return _targetLostDistanceMultiplier; }
  int CurrentEnemyCountOnArea() const { return _currentEnemyCountOnArea; }
  int EnemiesKilledOnCurrentWave() const { return _enemiesKilledOnCurrentWave; }
  int TotalKilledEnemiesOnArea() const { return _totalKilledEnemiesOnArea; }
  // Enemies replaced at their point while idle (bounty hunt): never reported, so still counted.
  int ReplacedEnemyCount() const { return _replacedEnemyCount; }
  // Spawns waiting behind their effect, over all points.
  int PendingSpawnCount() const;
  bool HasMatchEnded() const { return _matchEnded; }
  const std::vector<EnemySpawnPos*>& SpawnPositions() const { return _spawnPositions; }
  const SingleWaveData* CurrentWaveData() const;

  // The five ways of placing enemies; each does nothing while the idle flag is set.
  void SpawnAllEnemies();
  void SpawnEnemies(int enemyCount);
  void SpawnEnemy(const SingleEnemyData* enemy);
  void SpawnSurviveEnemy(const SingleEnemyData* enemyData, int enemyIndex);
  void SpawnEnemyAroundPlayer(int enemyCount);

  // r in [0, 1]: the first entry after whose rate the running sum is above r, or none.
  static const SingleEnemyData* SelectEnemyByRoll(const SingleWaveData& wave, float r);
  const SingleEnemyData* SelectEnemyAccordingToWave();
  EnemySpawnPos* GetAvailableSpawnPos();

  void IncreaseCurrentWave();

  // IEnemySpawnArea.
  engine::Vector3 AreaPosition() const override { return GetTransform().GetPosition(); }
  void BlockSpawning() override { _isOnIdle = true; }
  void UnblockSpawning() override { _isOnIdle = false; }

  // Host only: one of the area's enemies is gone.
  void RPC_EnemyKilledInArea();

  void GamePaused(bool isGamePaused);
  void GameEnded();

  // The kind's rules.
  virtual void Init() {}
  virtual void GameStarted() {}
  virtual void RemainingTimeUpdate(int /*remainingTime*/) {}
  virtual void AllEnemiesKilledInArea() {}

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void ResetState() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The kill-driven kind aligns its wave with the other areas.
  void SetCurrentWave(int wave) { _currentWave = wave; }
  // The survive tutorial is on: a SurvivorIO match of a player who never played it.
  static bool IsSurviveTutorial();
  static Enums::GameMode CurrentMode();
  // Match length and seconds left by the clock (180 and 180 without one).
  static int TotalGameTime();
  static int RemainingGameTime();

 private:
  friend class EnemySpawnPos;
  static std::vector<EnemySpawnAreaBase*>& Areas();
  // A point handed an enemy (or gave one back).
  void Counted() { _currentEnemyCountOnArea += 1; }
  void GiveBack() { _currentEnemyCountOnArea -= 1; }
  void Replaced() { _replacedEnemyCount += 1; }
  std::string SpawnTemplate(const SingleEnemyData* enemy) const;

  std::string _areaName;
  std::string _mapName;
  Enums::EnemyAISpawnAreaTypes _spawnAreaType = Enums::EnemyAISpawnAreaTypes::Continious;
  WavesData _spawnAreaWaves;
  std::vector<EnemySpawnPos*> _spawnPositions;
  engine::Transform* _spawnPosParent = nullptr;
  int _enemiesKilledOnCurrentWave = 0;
  int _currentEnemyCountOnArea = 0;
  int _totalKilledEnemiesOnArea = 0;
  int _replacedEnemyCount = 0;
  bool _matchEnded = false;
  bool _reportedUnusable = false;
  std::vector<EnemySpawnPos*> _availableSpawnPositions;
  engine::Subscriptions _subscriptions;

  net::Networked<bool> _isOnIdle{this, false};
  net::Networked<int> _currentWave{this, 0};
  net::Networked<int> _waveAfterLastWave{this, 0};
  net::Networked<float> _targetLostDistanceMultiplier{this, 1.0f};
};
