#pragma once
// The hunt's time-driven area: every check (the current wave's CheckAreaTreshold seconds) it fills
// up to the wave's minimum the first time and adds one enemy afterwards; it moves on to the next
// wave at the match seconds given by the remote wave times of its map and name, or by its own
// rates. The gameplay tutorial may hold it back (ReadytOnGameStart cleared).
#include <vector>

#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/net/TickTimer.h"

class ContinuousEnemySpawnArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "ContinuousEnemySpawnArea"; }

  bool ReadytOnGameStart = true;
  bool IsReadyToSpawn = true;

  void ActivateReadyOnSpawnArea() { IsReadyToSpawn = true; }
  void CheckEnemyRankUp();
  void SetCheckAreaEnemiesTimer();
  void CheckCurrentSpawn();

  // Elapsed match second at which each wave gives way to the next: running sums of the rates x
  // the match length.
  static std::vector<float> WaveTimesFor(const std::vector<float>& rates, int totalGameTime);
  const std::vector<float>& WaveTimes() const { return _waveTimes; }
  bool UsesRemoteWaveTimes() const { return _usesRemoteWaveTimes; }
  float CheckTreshold() const { return _checkTreshold; }

  void Init() override;
  void GameStarted() override;
  void RemainingTimeUpdate(int remainingTime) override;
  void FixedUpdateNetwork() override;

 private:
  std::vector<float> OwnRates() const;

  net::Networked<float> _enemyLinearRankUpTreshold{this, 0.0f};
  std::vector<float> _waveTimes;
  net::Networked<net::TickTimer> _enemySpawnCheckTimer{this};
  float _checkTreshold = 6.0f;
  bool _usesRemoteWaveTimes = false;
};
