/*
 * Adds enemies around the player in small batches on a networked timer, and separately moves the
 * waves on by the match clock. Init has to run before the clock updates, since it fills the wave
 * times that CheckEnemyRankUp compares with the remaining time.
 */
#include "match/spawning/SurvivorContSpawnArea.h"

#include "match/WaveHooks.h"
#include "match/spawning/ContinuousEnemySpawnArea.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/sdk/Joystick.h"

void SurvivorContSpawnArea::Init() {
  _checkTreshold = 0.5f;
  // An area without waves stops here, which also keeps the division below from having a zero
  // divisor.
  if (WaveCount() == 0) return;
  const int total = TotalGameTime();
  _enemyLinearRankUpTreshold = static_cast<float>(total) / static_cast<float>(WaveCount());
  std::vector<float> rates;
  for (const SingleWaveData& wave : SpawnAreaWaves().SpawnAreaWavesData) rates.push_back(wave.WaveTimeRate);
  _waveTimes = ContinuousEnemySpawnArea::WaveTimesFor(rates, total);
}

void SurvivorContSpawnArea::GameStarted() {
  if (!ReadytOnGameStart) return;
  IsReadyToSpawn = true;
  IsActive = true;
}

void SurvivorContSpawnArea::SetCheckAreaEnemiesTimer() {
  _enemySpawnCheckTimer = net::TickTimer::CreateFromSeconds(Runner(), _checkTreshold);
}

void SurvivorContSpawnArea::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !IsActive || !IsReadyToSpawn) return;
  // A timer that was never started counts as due, so the first eligible tick checks at once.
  if (!_enemySpawnCheckTimer.Get().ExpiredOrNotRunning(Runner())) return;
  SetCheckAreaEnemiesTimer();
  CheckCurrentSpawn();
}

void SurvivorContSpawnArea::CheckCurrentSpawn() {
  if (!IsActive || IsOnIdle()) return;
  if (CurrentEnemyCountOnArea() >= MaxEnemiesOnRing) return;
  if (!_playerJoystick) {
    _playerJoystick = engine::FindObjectOfType<sdk::Joystick>();
    if (!_playerJoystick) {
      engine::Debug::LogError("Player joystick null. There is something wtong");
      return;
    }
  }
  SpawnEnemyAroundPlayer(EnemiesPerCheck);
}

void SurvivorContSpawnArea::CheckEnemyRankUp() {
  const int wave = CurrentWave();
  if (wave < 0 || wave >= static_cast<int>(_waveTimes.size())) return;
  // With 300 s in total and a wave time of 60.7, the cast drops the fraction and the wave ends at
  // 240 s remaining.
  if (RemainingGameTime() != TotalGameTime() - static_cast<int>(_waveTimes[static_cast<size_t>(wave)])) return;
  WaveHooks::OnSurviveWaveEnded.Raise(CurrentWave());
  IncreaseCurrentWave();
  WaveHooks::OnSurviveNextWave.Raise(CurrentWave());
}

void SurvivorContSpawnArea::RemainingTimeUpdate(int) { CheckEnemyRankUp(); }
