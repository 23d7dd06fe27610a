#pragma once
// Places the match's mini bosses: how many and at which match second come from remote
// configuration per map. The HUD is warned a few seconds before each boss; the boss comes at a
// random boss point behind the mini-boss effect, and the next one waits until it is dead. A scene
// may instead ask for one boss at the start. Hunt and tutorial matches get no scheduled boss.
#include <string>
#include <vector>

#include "match/MatchHudEvents.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "remote/InGameMiniBossData.h"

class BossSpawnPos;
class Player;
class EnemyAI;

class MiniBossController : public net::NetworkBehaviour, public engine::Singleton<MiniBossController> {
 public:
  // Raised when a boss is set up (with its transform) and when a mini boss died.
  static inline engine::Event<engine::Transform*>& OnMiniBossSpawned = MatchHudEvents::OnMiniBossSpawned;
  static inline engine::Event<>& OnMiniBossDead = MatchHudEvents::OnMiniBossDead;
  // Host: the boss-killed message (killer null when no hero hit the boss), with its dollars.
  static inline engine::Event<Player*, float> OnMiniBossKilled;
  // Host: the HUD's incoming-boss countdown (seconds), and a boss on its way (its index).
  static inline engine::Event<int>& OnIncomingBoss = MatchHudEvents::OnDisplayIncomingBoss;
  static inline engine::Event<int> OnBossSpawning;

  // Adds the controller of the scene's mode to every match scene (after the spawning objects).
  static void AddToMatchScenes();

  std::string _spawnAreaWaves;
  bool InitFromRemoteData = true;
  int _incomingBossDisplayTreshold = 7;
  bool _spawnBossOnceOnStart = false;
  bool IsRejectOtherEneies = false;

  // The template's values (a "MatchScene" template of content/templates/match.json).
  void ApplyTemplate(const std::string& templateName);
  // The boss points; BossSpawnPos children are made for them.
  void SetBossSpawnPositions(const std::vector<engine::Vector3>& points);

  void SpawnBoss(float delay);
  bool IsMiniBossSpawningActive() const;
  void SetBossData(int mapIndex);
  void RemainingTimeUpdated(int remainingTime);
  void MiniBossSpawned(engine::Transform* obj);
  void MiniBossDead();

  const SingleMatchBossRemoteData& RaidMiniBossData() const { return _raidMiniBossData; }
  EnemyAI* BossInMap() const { return _bossInMap.Get(); }
  int TotalSpawnedBossCount() const { return _currentSpawnedBossIndex; }
  bool IsActiveMiniBoss() const { return _isActiveMiniBoss; }
  // The bosses the schedule places: TotalBoss, bounded by the times the remote list holds.
  int ScheduledBossCount() const { return _raidMiniBossData.GetScheduledBossCount(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void GameStarted();
  void GameEnded() { _isActive = false; }
  // The spawned map's boss points, once.
  void ReadMapBossPoints();
  std::string BossTemplate() const;

  SingleMatchBossRemoteData _raidMiniBossData;
  engine::Ref<EnemyAI> _bossInMap;
  std::vector<engine::Ref<BossSpawnPos>> _bossSpawnPositions;
  int _currentSpawnedBossIndex = 0;
  bool _isActive = false;
  bool _isActiveMiniBoss = false;
  bool _isTutorialGame = false;
  bool _started = false;
  engine::Subscriptions _subscriptions;
};
