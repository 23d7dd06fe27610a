#pragma once
// The survive modes' ring area: every half second, while it holds fewer than 15 enemies, three
// more appear on a ring around the local hero; its waves move on by the clock and are reported to
// the survive manager.
#include <vector>

#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/engine/Object.h"
#include "platform/net/TickTimer.h"

namespace sdk {
class Joystick;
}

class SurvivorContSpawnArea : public EnemySpawnAreaBase {
 public:
  static constexpr int MaxEnemiesOnRing = 15;
  static constexpr int EnemiesPerCheck = 3;

  const char* KindName() const override { return "SurvivorContSpawnArea"; }

  bool ReadytOnGameStart = true;
  bool IsReadyToSpawn = true;

  void ActivateReadyOnSpawnArea() { IsReadyToSpawn = true; }
  void CheckEnemyRankUp();
  void SetCheckAreaEnemiesTimer();
  void CheckCurrentSpawn();
  const std::vector<float>& WaveTimes() const { return _waveTimes; }

  void Init() override;
  void GameStarted() override;
  void RemainingTimeUpdate(int remainingTime) override;
  void FixedUpdateNetwork() override;

 private:
  engine::Ref<sdk::Joystick> _playerJoystick;
  net::Networked<float> _enemyLinearRankUpTreshold{this, 0.0f};
  std::vector<float> _waveTimes;
  net::Networked<net::TickTimer> _enemySpawnCheckTimer{this};
  float _checkTreshold = 6.0f;
};
