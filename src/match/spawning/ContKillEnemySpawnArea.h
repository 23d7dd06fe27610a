#pragma once
// The hunt's kill-driven area: every check it tops up towards the wave's minimum (all at once the
// first time, at most two afterwards) and, once enough of its enemies died, moves to its next wave
// and then catches up with the furthest wave among the map's areas.
#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/net/TickTimer.h"

class ContKillEnemySpawnArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "ContKillEnemySpawnArea"; }

  void SetCheckAreaEnemiesTimer();
  void CheckCurrentSpawn();
  float CheckTreshold() const { return _checkTreshold; }

  void Init() override;
  void GameStarted() override;
  void FixedUpdateNetwork() override;

 private:
  net::Networked<net::TickTimer> _enemySpawnCheckTimer{this};
  float _checkTreshold = 2.0f;
};
