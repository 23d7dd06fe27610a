#pragma once
// The waves of one spawn area (also the boss and treasure sources). `WaveName` is the area's key in
// the remote wave timings.
#include <string>
#include <vector>

#include "common/SingleWaveData.h"

struct WavesData {
  std::string WaveName = "DefaultWave";
  std::vector<SingleWaveData> SpawnAreaWavesData;  // in wave order
  bool SpawnAll = false;                           // not read by the game
  bool DestroyPreviousWave = false;

  GAME_JSON_RECORD(WavesData, WaveName, SpawnAreaWavesData, SpawnAll, DestroyPreviousWave)
};
