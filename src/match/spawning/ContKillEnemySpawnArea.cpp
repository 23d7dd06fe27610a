/*
 * A repeating timer on the state authority drives one check, which first handles the wave change
 * and then the top-up. Each wave brings its own check interval.
 */
#include "match/spawning/ContKillEnemySpawnArea.h"

#include <algorithm>

#include "platform/engine/Debug.h"

void ContKillEnemySpawnArea::Init() {
  if (const SingleWaveData* wave = CurrentWaveData()) _checkTreshold = wave->CheckAreaTreshold;
}

void ContKillEnemySpawnArea::GameStarted() {
  engine::Debug::Log("Game Started On Continious Spawner");
  IsActive = true;
}

void ContKillEnemySpawnArea::SetCheckAreaEnemiesTimer() {
  _enemySpawnCheckTimer = net::TickTimer::CreateFromSeconds(Runner(), _checkTreshold);
}

void ContKillEnemySpawnArea::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !IsActive) return;
  if (!_enemySpawnCheckTimer.Get().ExpiredOrNotRunning(Runner())) return;
  SetCheckAreaEnemiesTimer();
  CheckCurrentSpawn();
}

void ContKillEnemySpawnArea::CheckCurrentSpawn() {
  if (!IsActive || IsOnIdle()) return;
  const SingleWaveData* wave = CurrentWaveData();
  if (!wave) return;
  // Read before the wave can change, so the check that completes a wave still tops up to the old
  // minimum.
  const int minimum = wave->MinEnemyCountOnWave;
  if (EnemiesKilledOnCurrentWave() >= wave->KillReqToComplete) {
    IncreaseCurrentWave();
    int furthest = CurrentWave();
    for (EnemySpawnAreaBase* area : AllAreas()) furthest = std::max(furthest, area->CurrentWave());
    // Held to the last wave: with 4 waves and another area at wave 5, this one goes to 3.
    SetCurrentWave(std::min(furthest, WaveCount() - 1));
    if (const SingleWaveData* next = CurrentWaveData()) _checkTreshold = next->CheckAreaTreshold;
  }
  const int missing = minimum - CurrentEnemyCountOnArea();
  // With a minimum of 10 and 3 alive, the first fill places 7 and later checks place 2.
  if (missing > 0) SpawnEnemies(IsInitialEnemiesSpawned ? std::min(missing, 2) : missing);
}
