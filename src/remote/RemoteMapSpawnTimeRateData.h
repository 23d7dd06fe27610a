#pragma once
// Wave spawn times per map and area. Its remote key "WaveSpawnTimeRates" is fetched but never parsed:
// the manager keeps the values authored for it.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct RemoteSpawnAreaWaveSpawnTimeRateData {
  std::string AreaName;
  std::vector<float> WaveTimeRates;

  int GetWaveCount() const { return static_cast<int>(WaveTimeRates.size()); }
  // The rate of wave `wave`, or the fallback (the area's own rate) for a wave the list does not hold.
  float GetWaveTimeRate(int wave, float fallback) const {
    if (wave < 0 || wave >= GetWaveCount()) return fallback;
    return WaveTimeRates[static_cast<size_t>(wave)];
  }

  GAME_JSON_RECORD(RemoteSpawnAreaWaveSpawnTimeRateData, AreaName, WaveTimeRates)
};

struct RemoteMapSpawnTimeRateData {
  std::string MapName;
  std::vector<RemoteSpawnAreaWaveSpawnTimeRateData> AreasSpawnTimeRateData;

  GAME_JSON_RECORD(RemoteMapSpawnTimeRateData, MapName, AreasSpawnTimeRateData)
};
