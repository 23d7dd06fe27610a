#pragma once
// The Dragon Knight's sweeping blow: 0.2 s after the animation starts (engine time, not scaled by
// attack speed) it strikes the enemy nearest to it and every other enemy in range with the same
// damage; its effect grows with the range gained since the hero's spawn. Moving in that time
// cancels the latest blow.
#include <string>

#include "heroes/attacks/HeroAttackController.h"
#include "heroes/attacks/MeleeStrike.h"
#include "platform/engine/Routine.h"

class DragonKnightAttackController : public HeroAttackController {
 public:
  std::string _attackEffect;
  float _attackDelayTime = 0.2f;

  void AttackStart() override;
  void Spawned() override;
  void FixedUpdateNetwork() override;

  float FirstRange() const { return _firstRange; }
  // The effect's scale over its template scale: current range / range at spawn; 1 when the range
  // at spawn was not above 0 (no ratio to take).
  static float EffectScale(float currentRange, float rangeAtSpawn);

 private:
  engine::Routine BlowRoutine();
  void TakeFirstRange();

  MeleeStrike _strike;
  HitList _hits;
  engine::Ref<net::NetworkObject> _target;
  float _firstRange = 0;
  bool _firstRangeTaken = false;
};
