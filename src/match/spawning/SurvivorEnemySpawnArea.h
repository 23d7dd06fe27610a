#pragma once
// The survive modes' batch area: it hands its whole current wave out over its points, behind the
// spawning effect, at the start and then every few seconds, and moves to its next wave by the
// clock. The survive mode (SurvivorIO) has its own timings; every other mode (the bounty hunt) steps
// every 25 s.
#include <vector>

#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/engine/Object.h"

class SurvivorEnemySpawnArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "SurvivorEnemySpawnArea"; }

  bool ReadytOnGameStart = true;
  bool IsReadyToSpawn = true;

  // The wave step and the batch step of an elapsed second in a mode, with the wave current then.
  static bool IsWaveStep(int elapsed, Enums::GameMode mode);
  static bool IsSpawnStep(int elapsed, int currentWave, Enums::GameMode mode);

  void ActivateReadyOnSpawnArea() { IsReadyToSpawn = true; }
  // Places the current wave; unless forced, nothing while the area is inactive or idle.
  void SpawnNewWave(bool forceSpawn);
  void TestNewWave();
  const std::vector<float>& WaveTimes() const { return _waveTimes; }

  void Init() override;
  void GameStarted() override;
  void RemainingTimeUpdate(int remainingTime) override;

 private:
  std::vector<float> _waveTimes;
};
