/*
 * Schedules the match's mini bosses and sets up the scene objects that do so. AddToMatchScenes
 * hooks into the scene builder and applies the mode's template; GameStarted then reads the map's
 * boss points and its remote schedule, and each clock update may announce a boss or call
 * SpawnBoss. The chosen BossSpawnPos does the placing, and the spawned and dead events come back
 * to MiniBossSpawned and MiniBossDead. _currentSpawnedBossIndex names the next boss, while
 * _isActiveMiniBoss holds the schedule from the spawn request until the death. Template values
 * must be in place before the game starts, because GameStarted acts on them.
 */
#include "match/spawning/MiniBossController.h"

#include "ai/enemy/EnemyAI.h"
#include "common/GameDataManager.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/MapScenePoints.h"
#include "match/MatchScenes.h"
#include "match/TimeManager.h"
#include "match/spawning/AICashRewardController.h"
#include "match/spawning/BossSpawnPos.h"
#include "match/spawning/InGameCashRewardManager.h"
#include "match/spawning/TreasureChickenController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/net/NetworkObject.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// None stands for a missing app, and AddToMatchScenes builds no controllers for it.
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}

// The first Hunt match of the player (no Hunt match in the statistics yet).
bool IsFirstHuntMatch() {
  // Missing statistics count as not the first match, so no attribution event is sent on a guess.
  if (CurrentMode() != Enums::GameMode::Hunt) return false;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->PlayerStatsController) return false;
  return hub->PlayerStatsController->GetModeData(Enums::GameMode::Hunt).Play == 0;
}

void SendAttribution(const char* token) {
  if (AttributionController* attribution = AttributionController::Instance()) attribution->SendAttributionEvent(token);
}
}  // namespace

// Wraps the builder that is already set and runs it first. It is meant to be called once: a second
// call would wrap the first and create each controller twice.
void MiniBossController::AddToMatchScenes() {
  // After the spawning objects the scene already gets (the enemy rules).
  std::function<void()> before = MatchScenes::SpawningBuilder;
  MatchScenes::SpawningBuilder = [before] {
    if (before) before();
    auto make = [](const char* name) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->AddComponent<net::NetworkObject>();
      return go;
    };
    // Read when a scene is built, not when the hook is installed, so each scene follows the mode
    // chosen at that moment.
    const Enums::GameMode mode = CurrentMode();
    // The try-out scenes have no bosses and no cash.
    if (mode == Enums::GameMode::Try || mode == Enums::GameMode::AdvancedTry || mode == Enums::GameMode::None) return;
    // Hunt gets this controller as well. Its timed schedule is refused in
    // IsMiniBossSpawningActive, but a boss at the start or a direct SpawnBoss call still works
    // there.
    auto* bosses = make("MiniBossController")->AddComponent<MiniBossController>();
    bosses->ApplyTemplate(mode == Enums::GameMode::BounterHunter ? "BountyMiniBossController" : "MiniBossController");
    make("InGameCashRewardManager")->AddComponent<InGameCashRewardManager>();
    make("AICashRewardController")->AddComponent<AICashRewardController>();
    if (mode == Enums::GameMode::SurvivorIO || mode == Enums::GameMode::BounterHunter)
      make("TreasureChickenController")
          ->AddComponent<TreasureChickenController>()
          ->ApplyTemplate("TreasureChickenController");
  };
}

void MiniBossController::Awake() { ClaimInstance(this); }

void MiniBossController::OnDestroy() { ReleaseInstance(this); }

void MiniBossController::Start() {
  GameManager* gm = GameManager::Instance();
  _isTutorialGame = gm && gm->IsTutorialGame(false);
}

// The spawned and dead events are heard through the shared events rather than by direct calls, so
// whoever raises them moves this controller's state along.
void MiniBossController::OnEnable() {
  _subscriptions += TimeManager::OnRemainingTimeUpdate.Subscribe(this, [this](int s) { RemainingTimeUpdated(s); });
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += OnMiniBossSpawned.Subscribe(this, [this](engine::Transform* t) { MiniBossSpawned(t); });
  _subscriptions += OnMiniBossDead.Subscribe(this, [this] { MiniBossDead(); });
}

void MiniBossController::OnDisable() { _subscriptions.Clear(); }

// A missing template leaves the fields at their present values. In a template that is found, an
// absent key falls back to the default given here, such as 7 seconds for the warning.
void MiniBossController::ApplyTemplate(const std::string& templateName) {
  GameDataManager* data = GameDataManager::Instance();
  const TemplateData* t = data ? data->Content().FindTemplate(templateName) : nullptr;
  if (!t) {
    engine::Debug::LogWarning("Mini-boss controller template {0} is missing; no boss wave is known", templateName);
    return;
  }
  _spawnAreaWaves = t->GetString("_spawnAreaWaves");
  InitFromRemoteData = t->GetBool("InitFromRemoteData", true);
  _incomingBossDisplayTreshold = t->GetInt("_incomingBossDisplayTreshold", 7);
  _spawnBossOnceOnStart = t->GetBool("_spawnBossOnceOnStart", false);
  IsRejectOtherEneies = t->GetBool("IsRejectOtherEneies", false);
}

// Replaces the whole set: the old point objects are destroyed before new children are made. An
// empty list leaves no points, in which case ReadMapBossPoints will read the map's own the next
// time.
void MiniBossController::SetBossSpawnPositions(const std::vector<engine::Vector3>& points) {
  for (auto& pos : _bossSpawnPositions)
    if (pos) engine::Destroy(&pos->GetGameObject());
  _bossSpawnPositions.clear();
  for (const engine::Vector3& p : points) {
    engine::GameObject* go = engine::GameObject::Create("BossSpawnPos", &GetTransform());
    go->GetTransform().SetPosition(p);
    _bossSpawnPositions.emplace_back(go->AddComponent<BossSpawnPos>());
  }
}

void MiniBossController::GameStarted() {
  // A repeated start signal must not reload the schedule or place a second starting boss, and
  // _started is not reset here.
  if (_started) return;
  _started = true;
  _isActive = true;
  // Points and schedule come before the starting boss, which needs a place to stand. Without a map
  // manager the schedule of map index 0 is used.
  ReadMapBossPoints();
  MapManager* maps = MapManager::Instance();
  SetBossData(maps ? maps->SelectedMapIndex() : 0);
  if (_spawnBossOnceOnStart && !_isTutorialGame) SpawnBoss(1);
}

void MiniBossController::SetBossData(int mapIndex) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  _raidMiniBossData = remote ? remote->MiniBossData.GetMapData(mapIndex) : SingleMatchBossRemoteData{};
  // A list shorter than its count: the bosses without a time are never scheduled; a boss without
  // a life keeps its design life, one without a reward pays 0 (the boss logs both when read).
  const auto& d = _raidMiniBossData;
  // This reports a mismatch and leaves the data as received. A TotalBoss of 3 with two times is
  // logged, since 3 > 2; lists longer than TotalBoss are not mentioned.
  if (d.TotalBoss > static_cast<int>(d.BossTime.size()) || d.TotalBoss > static_cast<int>(d.BossHps.size()) ||
      d.TotalBoss > static_cast<int>(d.BossRewards.size()))
    engine::Debug::LogWarning(
        "Map {0} boss schedule: TotalBoss {1} but {2} times, {3} lives, {4} rewards; {5} bosses scheduled", mapIndex,
        d.TotalBoss, d.BossTime.size(), d.BossHps.size(), d.BossRewards.size(), d.GetScheduledBossCount());
}

// The index is that of the next boss, so with two scheduled bosses 0 and 1 pass and 2 ends the
// schedule. A template that asks for one boss at the start switches the timed schedule off
// altogether.
bool MiniBossController::IsMiniBossSpawningActive() const {
  return CurrentMode() != Enums::GameMode::Hunt && _isActive && !_spawnBossOnceOnStart && !_isTutorialGame &&
         _currentSpawnedBossIndex < ScheduledBossCount() && HasStateAuthority() && !_isActiveMiniBoss;
}

void MiniBossController::RemainingTimeUpdated(int remainingTime) {
  if (!IsMiniBossSpawningActive()) return;
  TimeManager* clock = TimeManager::Instance();
  if (!clock) return;
  const int elapsed = clock->TotalGameTime() - remainingTime;
  // No time for this index means nothing to wait for, so the update ends here.
  const std::optional<int> t = _raidMiniBossData.GetBossTime(_currentSpawnedBossIndex);
  if (!t) return;
  // Equality makes the warning come on one second of the clock. For a boss at 90 and a threshold
  // of 7 it is raised at 83, nothing happens from 84 to 89, and the boss is requested at 90.
  if (elapsed == *t - _incomingBossDisplayTreshold) {
    OnIncomingBoss.Raise(_incomingBossDisplayTreshold);
    return;
  }
  // At or past the time, so a boss held back by a living one follows on the first update after
  // that death. If its warning second went by during the wait, it comes unannounced.
  if (elapsed >= *t) SpawnBoss(1);
}

// Takes the first enemy of the first wave in the named waves; later entries play no part. The
// entry's own enemy data is preferred, and the lookup by its Enemy value is used when that is
// null. An empty result tells SpawnBoss that there is no boss to place.
std::string MiniBossController::BossTemplate() const {
  GameDataManager* data = GameDataManager::Instance();
  const WavesData* waves = data ? data->Content().FindWavesData(_spawnAreaWaves) : nullptr;
  if (!waves || waves->SpawnAreaWavesData.empty() || waves->SpawnAreaWavesData.front().WaveEnemies.empty()) return {};
  const SingleWaveEnemyData& first = waves->SpawnAreaWavesData.front().WaveEnemies.front();
  const SingleEnemyData* enemy = first.EnemyData;
  if (!enemy && first.Enemy) enemy = data->GetEnemyData(*first.Enemy);
  return enemy ? enemy->EnemyPrefab : std::string{};
}

// Reads only while the list is empty, so points set earlier through SetBossSpawnPositions are kept
// and repeated calls cost little.
void MiniBossController::ReadMapBossPoints() {
  MapManager* maps = MapManager::Instance();
  if (maps && maps->SpawnedMap() && _bossSpawnPositions.empty())
    SetBossSpawnPositions(MapScenePoints::Read(maps->SpawnedMap()->MapName).BossPoints);
}

void MiniBossController::SpawnBoss(float delay) {
  engine::Debug::Log("Spawning boss");
  // A mode introduction shows its boss before the match starts: the map's points are read here too.
  ReadMapBossPoints();
  const std::string boss = BossTemplate();
  // Returns before the flag and the index change, so a scheduled boss stays due and is tried again
  // on later clock updates.
  if (boss.empty() || _bossSpawnPositions.empty()) {
    engine::Debug::LogError("No boss can be placed: waves '{0}' name no boss or the map has no boss point",
                            _spawnAreaWaves);
    return;
  }
  // Set at the request, not when the boss appears: the boss comes after the delay, and a clock
  // update in between could otherwise start the next one.
  _isActiveMiniBoss = true;
  BossSpawnPos* pos =
      _bossSpawnPositions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_bossSpawnPositions.size())))]
          .Get();
  // Both the event and the spawn point get the index before it is raised: the first boss is 0, and
  // TotalSpawnedBossCount is 1 afterwards.
  OnBossSpawning.Raise(_currentSpawnedBossIndex);
  if (pos) pos->SpawnEnemyInAreae(boss, _currentSpawnedBossIndex, delay, InitFromRemoteData);
  ++_currentSpawnedBossIndex;
}

void MiniBossController::MiniBossSpawned(engine::Transform* obj) {
  if (IsFirstHuntMatch()) SendAttribution(AttributionConstants::tutorialgame2_step2);
  EnemyAI* boss = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
  // Stored even when null, so BossInMap does not go on naming an earlier boss if the new object
  // has no EnemyAI.
  _bossInMap = boss;
  if (!boss) engine::Debug::LogError("There is no enemy ai component in spawned boss");
}

void MiniBossController::MiniBossDead() {
  if (IsFirstHuntMatch()) SendAttribution(AttributionConstants::tutorialgame2_step3);
  // Opens the schedule again; the next clock update may announce or place the following boss.
  _isActiveMiniBoss = false;
  _bossInMap = nullptr;
}
