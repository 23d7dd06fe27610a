/*
 * Places the current wave in one go, first from GameStarted and then from the clock updates.
 * RemainingTimeUpdate turns the elapsed time into two separate decisions, whether to move to the
 * next wave and whether to place a batch, and both can fall in the same call.
 */
#include "match/spawning/SurvivorEnemySpawnArea.h"

#include "match/TimeManager.h"
#include "match/WaveHooks.h"

// Second 0 is ruled out explicitly because 0 divides evenly and would otherwise count as a step;
// SurvivorIO steps at 30, 60, 90 and so on.
bool SurvivorEnemySpawnArea::IsWaveStep(int elapsed, Enums::GameMode mode) {
  const int every = mode == Enums::GameMode::SurvivorIO ? 30 : 25;
  return elapsed >= 1 && elapsed % every == 0;
}

bool SurvivorEnemySpawnArea::IsSpawnStep(int elapsed, int currentWave, Enums::GameMode mode) {
  int every = 25;
  if (mode == Enums::GameMode::SurvivorIO) every = currentWave < 3 ? 10 : 30;
  return elapsed % every == 0;
}

void SurvivorEnemySpawnArea::Init() {
  _waveTimes.clear();
  for (const SingleWaveData& wave : SpawnAreaWaves().SpawnAreaWavesData) _waveTimes.push_back(wave.WaveTimeRate);
}

void SurvivorEnemySpawnArea::GameStarted() {
  if (!ReadytOnGameStart) return;
  IsReadyToSpawn = true;
  IsActive = true;
  // The survive tutorial forces the first wave itself when it ends.
  if (!IsSurviveTutorial()) SpawnNewWave(false);
}

void SurvivorEnemySpawnArea::RemainingTimeUpdate(int) {
  if (!HasStateAuthority() || !IsActive || !IsReadyToSpawn) return;
  TimeManager* clock = TimeManager::Instance();
  const int elapsed = clock && clock->IsSpawned() ? clock->ElapsedTime() : 0;
  const Enums::GameMode mode = CurrentMode();
  if (IsWaveStep(elapsed, mode)) {
    WaveHooks::OnSurviveNextWave.Raise(CurrentWave());
    IncreaseCurrentWave();
  }
  // The wave is read again after a possible advance. At 30 s in SurvivorIO, going from wave 0 to 1
  // leaves the interval at 10, so the new wave is placed in this same call.
  if (IsSpawnStep(elapsed, CurrentWave(), mode)) {
    WaveHooks::OnSurviveWaveEnded.Raise(CurrentWave());
    SpawnNewWave(false);
  }
}

void SurvivorEnemySpawnArea::SpawnNewWave(bool forceSpawn) {
  if (!forceSpawn && (!IsActive || IsOnIdle())) return;
  const SingleWaveData* wave = CurrentWaveData();
  if (!wave) return;
  // The index runs on across entries: counts of 2 and 3 yield 0 to 4.
  int k = 0;
  for (const SingleWaveEnemyData& entry : wave->WaveEnemies)
    for (int n = 0; n < entry.MaxCountOnWave; ++n) SpawnSurviveEnemy(entry.EnemyData, k++);
}

void SurvivorEnemySpawnArea::TestNewWave() {
  WaveHooks::OnSurviveNextWave.Raise(CurrentWave());
  IncreaseCurrentWave();
  WaveHooks::OnSurviveWaveEnded.Raise(CurrentWave());
  SpawnNewWave(false);
}
