#pragma once
// The map's spawn areas as the modes, the tutorial and the bots see them. The enemy controller
// installs itself while it exists; without one (tests, tools) Current() is null.
#include <vector>

#include "platform/engine/Math.h"

class IAreaWaves {
 public:
  virtual ~IAreaWaves() = default;

  static IAreaWaves* Current() { return _current; }
  static void Install(IAreaWaves* waves) { _current = waves; }
  static void Uninstall(IAreaWaves* waves) {
    if (_current == waves) _current = nullptr;
  }

  // The co-op countdown ended: every area places its current wave.
  virtual void SpawnNextWaves() = 0;
  // The co-op wave ended: the coins nobody picked up are shared out and the pool starts again.
  virtual void RPC_ShareRemainingCoins() = 0;
  // The survive tutorial ended: every survivor batch area places its current wave, inactive or not.
  virtual void ForceSpawnNewWave() = 0;
  // The gameplay tutorial lets enemies come: areas that wait for it may spawn.
  virtual void ActivateReadyOnSpawnAreas() = 0;

  // The areas that can spawn, in map order: where they stand and how many enemies each counts.
  virtual int AreaCount() const = 0;
  virtual std::vector<engine::Vector3> AreaPositions() const = 0;
  virtual int AreaEnemyCount(int area) const = 0;
  // Areas cleared in the current co-op wave.
  virtual int ClearedAreaCount() const = 0;
  // The co-op coin pool of the current wave: value dropped and value picked up.
  virtual int TotalSpawnedCoinOnWave() const = 0;
  virtual int CollectedCoinCountOnWave() const = 0;

 private:
  static inline IAreaWaves* _current = nullptr;
};
