#pragma once
// One wave of a spawn area.
#include <string>
#include <vector>

#include "common/SingleWaveEnemyData.h"

struct SingleWaveData {
  std::string WaveImage;  // not read by the game
  std::vector<SingleWaveEnemyData> WaveEnemies;
  int MaxEnemyCountOnWave = 0;  // not read by the game
  int MinEnemyCountOnWave = 0;
  float WaveTimeRate = 0;
  int KillReqToComplete = 7;
  float CheckAreaTreshold = 6.0f;

  GAME_JSON_RECORD(SingleWaveData, WaveImage, WaveEnemies, MaxEnemyCountOnWave, MinEnemyCountOnWave, WaveTimeRate,
                   KillReqToComplete, CheckAreaTreshold)
};
