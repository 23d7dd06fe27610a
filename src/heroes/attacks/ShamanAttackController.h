#pragma once
// The Shaman does not aim: from its spawn, while alive, it drops a toxic area at its feet every
// 0.3 s over the animation's attack-speed multiplier. The attack state's calls do nothing here.
#include <string>

#include "heroes/attacks/HeroAttackController.h"
#include "platform/net/TickTimer.h"

class ShamanAttackController : public HeroAttackController {
 public:
  std::string AttackMissile;
  float _attackDelayTime = 0.3f;

  void AttackStart() override { AnnounceAttackStart(); }
  void Spawned() override;
  void FixedUpdateNetwork() override;

 private:
  void StartDropTimer();

  net::TickTimer _attackDelayTimer;
};
