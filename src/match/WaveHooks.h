#pragma once
// What the enemy rules (match/spawning) read of the survive manager (match/modes) beyond the wave
// hooks of ISurviveWaveHooks: the pickups lying on the map. Unset: none.
#include <functional>

class WaveHooks {
 public:
  // Filled by the survive side: the pickups lying on the map (the enemies drop none past 20).
  static inline std::function<int()> StarsOnMapReader;
};
