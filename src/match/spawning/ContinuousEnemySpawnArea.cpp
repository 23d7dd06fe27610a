/*
 * Runs an area whose waves advance by match time while a repeating timer keeps its enemy count up.
 * Init turns the rate of each wave into an end time, taken from the remote list when that is long
 * enough and otherwise from the area's own data. The network tick on the state authority then
 * refills the area, and the remaining-time updates move it to its next wave.
 */
#include "match/spawning/ContinuousEnemySpawnArea.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "services/RemoteConfigDataManager.h"

// Each rate is a share of the match and the times add up: rates 0.25, 0.25 and 0.5 over 200
// seconds give 50, 100 and 200.
std::vector<float> ContinuousEnemySpawnArea::WaveTimesFor(const std::vector<float>& rates, int totalGameTime) {
  std::vector<float> times;
  times.reserve(rates.size());
  float sum = 0;
  for (float r : rates) {
    sum += r;
    times.push_back(sum * static_cast<float>(totalGameTime));
  }
  return times;
}

std::vector<float> ContinuousEnemySpawnArea::OwnRates() const {
  std::vector<float> rates;
  for (const SingleWaveData& wave : SpawnAreaWaves().SpawnAreaWavesData) rates.push_back(wave.WaveTimeRate);
  return rates;
}

void ContinuousEnemySpawnArea::Init() {
  // Without waves there is no first entry to read and the division below would be by zero.
  if (WaveCount() == 0) return;
  _checkTreshold = SpawnAreaWaves().SpawnAreaWavesData.front().CheckAreaTreshold;
  const int total = TotalGameTime();
  _enemyLinearRankUpTreshold = static_cast<float>(total) / static_cast<float>(WaveCount());
  const std::string& waveName = SpawnAreaWaves().WaveName;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const RemoteSpawnAreaWaveSpawnTimeRateData* rates =
      remote ? remote->GetSpawnTimeRateData(MapName(), waveName) : nullptr;
  _usesRemoteWaveTimes = false;
  if (!rates) {
    engine::Debug::Log("Cannot fetch remote data for current area: {0}", waveName);
    _waveTimes = WaveTimesFor(OwnRates(), total);
  } else if (rates->GetWaveCount() < WaveCount()) {
    // A short remote list would leave later waves without a time: the area's own rates instead.
    engine::Debug::LogWarning("Remote wave times of area {0} on {1} hold {2} rates for {3} waves; its own rates used",
                              waveName, MapName(), rates->GetWaveCount(), WaveCount());
    _waveTimes = WaveTimesFor(OwnRates(), total);
  } else {
    _usesRemoteWaveTimes = true;
    _waveTimes = WaveTimesFor(rates->WaveTimeRates, total);
  }
}

void ContinuousEnemySpawnArea::GameStarted() {
  // An area not marked ready stays inactive here and spawns nothing until both flags are set some
  // other way.
  if (!ReadytOnGameStart) return;
  IsReadyToSpawn = true;
  IsActive = true;
}

void ContinuousEnemySpawnArea::SetCheckAreaEnemiesTimer() {
  _enemySpawnCheckTimer = net::TickTimer::CreateFromSeconds(Runner(), _checkTreshold);
}

void ContinuousEnemySpawnArea::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !IsActive || !IsReadyToSpawn) return;
  if (!_enemySpawnCheckTimer.Get().ExpiredOrNotRunning(Runner())) return;
  // Restarted before the check, so the interval also holds when the check finds nothing to do.
  SetCheckAreaEnemiesTimer();
  CheckCurrentSpawn();
}

void ContinuousEnemySpawnArea::CheckCurrentSpawn() {
  if (!IsActive || IsOnIdle()) return;
  const SingleWaveData* wave = CurrentWaveData();
  if (!wave) return;
  const int missing = wave->MinEnemyCountOnWave - CurrentEnemyCountOnArea();
  if (missing <= 0) return;
  // The first fill closes the whole gap, later checks add one enemy each: with 4 missing, it takes
  // four checks to catch up.
  SpawnEnemies(IsInitialEnemiesSpawned ? 1 : missing);
}

void ContinuousEnemySpawnArea::CheckEnemyRankUp() {
  const int wave = CurrentWave();
  if (wave < 0 || wave >= static_cast<int>(_waveTimes.size())) return;
  const int total = TotalGameTime();
  // The match clock counts down in whole seconds, so the end time is cut to a whole number and
  // compared from the other side: with 180 seconds in total and an end time of 50.7, the wave
  // rises when 130 remain. The test is for equality, so it must be made during that very second.
  if (RemainingGameTime() != total - static_cast<int>(_waveTimes[static_cast<size_t>(wave)])) return;
  IncreaseCurrentWave();
  if (const SingleWaveData* next = CurrentWaveData()) _checkTreshold = next->CheckAreaTreshold;
}

// The passed time is ignored because CheckEnemyRankUp reads the remaining time itself.
void ContinuousEnemySpawnArea::RemainingTimeUpdate(int) { CheckEnemyRankUp(); }
