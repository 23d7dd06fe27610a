/*
 * Keeps a spawn area's points, waves and enemy count, and places enemies when a derived kind asks.
 * Configure supplies the waves, Spawned then gathers the points and calls the kind's Init, and
 * match events reach the kind through subscriptions that ignore a despawned area. Placement picks
 * an enemy and a point, counts the enemy and hands it over; each reported kill lowers that count,
 * and reaching zero calls AllEnemiesKilledInArea. The list of live areas is shared by all
 * instances, so Spawned and Despawned must stay paired.
 */
#include "match/spawning/EnemySpawnAreaBase.h"

#include <algorithm>
#include <cmath>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/GameContext.h"
#include "common/SingleEnemyData.h"
#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/TimeManager.h"
#include "match/spawning/EnemySpawnPos.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/net/Rpc.h"

// A function-local static is built on first use, so the list does not depend on the initialization
// order of other globals.
std::vector<EnemySpawnAreaBase*>& EnemySpawnAreaBase::Areas() {
  static std::vector<EnemySpawnAreaBase*> areas;
  return areas;
}

// Has to run before Spawned, which checks the wave count and then calls Init, where a kind may
// already read the waves.
void EnemySpawnAreaBase::Configure(std::string areaName, std::string mapName, Enums::EnemyAISpawnAreaTypes type,
                                   WavesData waves) {
  _areaName = std::move(areaName);
  _mapName = std::move(mapName);
  _spawnAreaType = type;
  _spawnAreaWaves = std::move(waves);
}

// Clamps the wave index, so a value set from outside by SetCurrentWave cannot read past the list.
// The pointer aims into this area's own wave data and is invalid after another Configure.
const SingleWaveData* EnemySpawnAreaBase::CurrentWaveData() const {
  if (WaveCount() == 0) return nullptr;
  const int wave = std::clamp(static_cast<int>(_currentWave), 0, WaveCount() - 1);
  return &_spawnAreaWaves.SpawnAreaWavesData[static_cast<size_t>(wave)];
}

int EnemySpawnAreaBase::PendingSpawnCount() const {
  int n = 0;
  for (EnemySpawnPos* p : _spawnPositions) n += p->PendingSpawnCount();
  return n;
}

// Points are looked for only among the children of the first child; children without an
// EnemySpawnPos are passed over. Init comes last so that the kind finds its points and the area
// already registered.
void EnemySpawnAreaBase::Spawned() {
  _spawnPositions.clear();
  _spawnPosParent = nullptr;
  const auto& children = GetTransform().Children();
  if (!children.empty()) {
    _spawnPosParent = children.front();
    _availableSpawnPositions.clear();
    for (engine::Transform* child : _spawnPosParent->Children())
      if (auto* pos = child->GetGameObject().GetComponent<EnemySpawnPos>()) {
        pos->Init(this);
        _spawnPositions.push_back(pos);
      }
  }
  // An area without waves or points is only logged here. It is still registered and initialized,
  // and the IsUsable checks are what keep it inactive.
  if (WaveCount() == 0)
    engine::Debug::LogError("Spawn area {0} has no waves; it stays inactive", _areaName);
  else if (_spawnPositions.empty())
    engine::Debug::LogError("Spawn area {0} has no spawn points; it stays inactive", _areaName);
  auto& all = Areas();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  IEnemySpawnArea::Add(this);
  Init();
}

// The shared lists hold plain pointers, so the area must leave them before its object goes away.
void EnemySpawnAreaBase::Despawned(net::NetworkRunner*, bool) {
  auto& all = Areas();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  IEnemySpawnArea::Remove(this);
}

// Restores the local flags and counters only; the networked wave numbers and idle flag are not
// touched.
void EnemySpawnAreaBase::ResetState() {
  IsActive = false;
  IsInitialEnemiesSpawned = false;
  _enemiesKilledOnCurrentWave = 0;
  _currentEnemyCountOnArea = 0;
  _totalKilledEnemiesOnArea = 0;
  _replacedEnemyCount = 0;
  _matchEnded = false;
}

void EnemySpawnAreaBase::OnEnable() {
  // A despawned area hears nothing more, even before its object is gone.
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] {
    // Only the start event needs a usable area: GamePaused checks that itself, and GameEnded just
    // switches things off.
    if (IsSpawned() && IsUsable()) GameStarted();
  });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] {
    if (IsSpawned()) GameEnded();
  });
  _subscriptions += GameManager::OnGamePaused.Subscribe(this, [this](bool paused) {
    if (IsSpawned()) GamePaused(paused);
  });
  _subscriptions += TimeManager::OnRemainingTimeUpdate.Subscribe(this, [this](int remaining) {
    if (IsSpawned()) RemainingTimeUpdate(remaining);
  });
}

void EnemySpawnAreaBase::OnDisable() { _subscriptions.Clear(); }

void EnemySpawnAreaBase::GamePaused(bool isGamePaused) {
  // Without this, an unpause arriving after the end of the match would make the area active again.
  if (_matchEnded) return;
  IsActive = !isGamePaused && IsUsable();
}

void EnemySpawnAreaBase::GameEnded() {
  IsActive = false;
  _matchEnded = true;
  // Spawns still waiting behind their effect are cancelled, so no enemy appears after the match
  // has ended.
  for (EnemySpawnPos* p : _spawnPositions) p->DropPendingSpawns();
}

const SingleEnemyData* EnemySpawnAreaBase::SelectEnemyByRoll(const SingleWaveData& wave, float r) {
  float sum = 0;
  for (const SingleWaveEnemyData& entry : wave.WaveEnemies) {
    sum += entry.SpawnRate;
    if (r < sum) return entry.EnemyData;
  }
  return nullptr;
}

const SingleEnemyData* EnemySpawnAreaBase::SelectEnemyAccordingToWave() {
  const SingleWaveData* wave = CurrentWaveData();
  if (!wave) return nullptr;
  return SelectEnemyByRoll(*wave, engine::Random::Value());
}

// The free points are collected anew on each call, because the previous placement may have taken
// one. Null means that every point is occupied.
EnemySpawnPos* EnemySpawnAreaBase::GetAvailableSpawnPos() {
  _availableSpawnPositions.clear();
  for (EnemySpawnPos* p : _spawnPositions)
    if (!p->IsOccupied()) _availableSpawnPositions.push_back(p);
  if (_availableSpawnPositions.empty()) return nullptr;
  const int i = engine::Random::Range(0, static_cast<int>(_availableSpawnPositions.size()));
  return _availableSpawnPositions[static_cast<size_t>(i)];
}

std::string EnemySpawnAreaBase::SpawnTemplate(const SingleEnemyData* enemy) const {
  return enemy ? enemy->EnemyPrefab : std::string();
}

// Places the wave's fixed counts and ignores the spawn rates. Unlike the other ways of placing, it
// also requires the area to be active.
void EnemySpawnAreaBase::SpawnAllEnemies() {
  if (_isOnIdle || !IsActive) return;
  if (const SingleWaveData* wave = CurrentWaveData()) {
    for (const SingleWaveEnemyData& entry : wave->WaveEnemies) {
      if (!entry.EnemyData) continue;
      for (int k = 0; k < entry.MaxCountOnWave; ++k) {
        EnemySpawnPos* pos = GetAvailableSpawnPos();
        // An enemy that finds no free point is dropped, not queued, and is not counted, so the
        // area can still be cleared.
        if (!pos) continue;
        Counted();
        // The flag is false for the first batch and true from then on, so the point can tell
        // initial enemies from later ones. It is set after the loop so that the whole batch counts
        // as initial.
        pos->SpawnEnemyInArea(SpawnTemplate(entry.EnemyData), IsInitialEnemiesSpawned);
      }
    }
  }
  IsInitialEnemiesSpawned = true;
}

// enemyCount is a number of attempts: a roll that selects nothing or a lack of free points uses
// one up, so fewer enemies may appear.
void EnemySpawnAreaBase::SpawnEnemies(int enemyCount) {
  if (_isOnIdle) return;
  for (int i = 0; i < enemyCount; ++i) {
    const SingleEnemyData* enemy = SelectEnemyAccordingToWave();
    if (!enemy) continue;
    EnemySpawnPos* pos = GetAvailableSpawnPos();
    if (!pos) continue;
    Counted();
    pos->SpawnEnemyInArea(SpawnTemplate(enemy), IsInitialEnemiesSpawned);
  }
  IsInitialEnemiesSpawned = true;
}

// Uses the first point whether or not it is occupied.
void EnemySpawnAreaBase::SpawnEnemy(const SingleEnemyData* enemy) {
  if (_isOnIdle) return;
  if (_spawnPositions.empty()) return;
  if (enemy) {
    Counted();
    _spawnPositions.front()->SpawnEnemyInArea(SpawnTemplate(enemy), IsInitialEnemiesSpawned);
  }
  IsInitialEnemiesSpawned = true;
}

void EnemySpawnAreaBase::SpawnSurviveEnemy(const SingleEnemyData* enemyData, int enemyIndex) {
  if (_isOnIdle) return;
  if (_spawnPositions.empty()) return;
  if (enemyData) {
    const int n = static_cast<int>(_spawnPositions.size());
    // Wraps any index onto the points, negative ones included: with 4 points, 6 gives 2, and -1
    // gives -1, then 3, then 3.
    const int i = ((enemyIndex % n) + n) % n;
    Counted();
    _spawnPositions[static_cast<size_t>(i)]->SpawnEnemyInArea(SpawnTemplate(enemyData), true);
  }
  IsInitialEnemiesSpawned = true;
}

void EnemySpawnAreaBase::SpawnEnemyAroundPlayer(int enemyCount) {
  if (_isOnIdle) return;
  if (_spawnPositions.empty()) return;
  Player* hero = EnemyMatchRules().LocalHero();
  if (!hero) {
    IsInitialEnemiesSpawned = true;
    return;  // no local hero to ring: nothing placed
  }
  for (int i = 0; i < enemyCount; ++i) {
    const SingleEnemyData* enemy = SelectEnemyAccordingToWave();
    if (!enemy) continue;
    const float a = engine::Random::Range(0.0f, 360.0f) * static_cast<float>(M_PI) / 180.0f;
    const engine::Vector3 h = hero->GetTransform().GetPosition();
    // A point on a circle around the hero at a fixed height: at 90 degrees the enemy stands 5
    // units along z from the hero. The hero's position is read again for each enemy.
    const engine::Vector3 p{h.x + RingRadius * std::cos(a), RingHeight, h.z + RingRadius * std::sin(a)};
    net::NetworkObject* obj = EnemySpawner::Spawn(Runner(), enemy->EnemyPrefab, engine::Vector3{});
    if (!obj) continue;
    EnemyAI* ai = obj->GetGameObject().GetComponent<EnemyAI>();
    if (!ai) {
      // An object without EnemyAI is removed before it is counted; otherwise the count could never
      // return to zero through kills.
      EnemySpawner::Despawn(&obj->GetGameObject());
      continue;
    }
    Counted();
    // The enemy is created at the origin and gets its real position here. It is tied to the first
    // point, since no point was chosen for it.
    ai->RPC_Init(_spawnPositions.front(), p, 0);
    OnAreaEnemySpawned.Raise(this, ai);
  }
  IsInitialEnemiesSpawned = true;
}

// The last wave repeats. With 3 waves, advancing from wave 2 leaves the index at 2 and raises
// _waveAfterLastWave by one. The outer max keeps the index at 0 when there are no waves.
void EnemySpawnAreaBase::IncreaseCurrentWave() {
  _enemiesKilledOnCurrentWave = 0;
  int wave = _currentWave + 1;
  if (wave >= WaveCount()) _waveAfterLastWave = _waveAfterLastWave + 1;
  _currentWave = std::max(0, std::min(wave, WaveCount() - 1));
  OnAreaWaveAdvanced.Raise(this);
}

void EnemySpawnAreaBase::RPC_EnemyKilledInArea() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::StateAuthority, RPC_EnemyKilledInArea)) return;
  _enemiesKilledOnCurrentWave += 1;
  _currentEnemyCountOnArea -= 1;
  _totalKilledEnemiesOnArea += 1;
  // Enemies are counted when handed to a point, so ones still waiting to appear keep the area from
  // being cleared. The counters are updated first, so the kind's handler sees this kill included.
  if (_currentEnemyCountOnArea <= 0) AllEnemiesKilledInArea();
}

// The running match's mode takes precedence; the shared context answers when there is no MainApp.
Enums::GameMode EnemySpawnAreaBase::CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : GameContext::CurrentGameMode();
}

bool EnemySpawnAreaBase::IsSurviveTutorial() {
  return CurrentMode() == Enums::GameMode::SurvivorIO && MatchRecords::ModePlayCount(Enums::GameMode::SurvivorIO) <= 0;
}

// The fallback length also covers a clock that exists but is not spawned yet.
int EnemySpawnAreaBase::TotalGameTime() {
  TimeManager* clock = TimeManager::Instance();
  return clock && clock->IsSpawned() ? clock->TotalGameTime() : 180;
}

int EnemySpawnAreaBase::RemainingGameTime() {
  TimeManager* clock = TimeManager::Instance();
  return clock && clock->IsSpawned() ? clock->RemainingGameTime() : 180;
}
