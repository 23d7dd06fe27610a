#pragma once
// Where the spawn areas (match/spawning) and the mode managers (match/modes) meet without knowing
// each other: the areas raise the wave events, the mode managers listen; each side fills in the
// calls the other makes. An unset call does nothing (a scene without that side).
#include <functional>

#include "platform/engine/Event.h"

class Player;

class WaveHooks {
 public:
  // Host: the last clear-all area is clear (the co-op wave ends).
  static inline engine::Event<> OnAllAreasCleared;
  // Every peer: a survivor area finished a survive batch, with its current wave index.
  static inline engine::Event<int> OnSurviveWaveEnded;
  // A survivor area began its next wave (the area's wave index); the treasure chicken listens.
  static inline engine::Event<int> OnSurviveNextWave;

  // Filled by the spawning side: share the coins nobody picked up, place every area's next wave,
  // and start the survive area's next wave now.
  static inline std::function<void()> ShareRemainingCoins;
  static inline std::function<void()> SpawnNextWaves;
  static inline std::function<void()> ForceSpawnNewSurviveWave;
  // Filled by the co-op side: the coin value of the current wave, or the caller's default.
  static inline std::function<int(int defaultAmount)> CoinValueForWave;
  // Filled by the survive side: the pickups lying on the map (the enemies drop none past 20).
  static inline std::function<int()> StarsOnMapReader;
  // Filled by the co-op side: the coin boosters a hero bought (each adds a tenth of the wave's
  // dropped coins to its share); unset, none.
  static inline std::function<int(Player* hero)> CoinBoostersReader;

  static void Reset() {
    ShareRemainingCoins = nullptr;
    SpawnNextWaves = nullptr;
    ForceSpawnNewSurviveWave = nullptr;
    CoinValueForWave = nullptr;
    StarsOnMapReader = nullptr;
    CoinBoostersReader = nullptr;
  }
};
