#pragma once
// The auto-attack loop's timing in one place: the turn toward a target, the cooldown left on entry
// and the interval between attacks with the momentum bonus. An attack speed of 0 or less (or one
// that is not a number) means the hero does not attack; no infinity reaches a timer.
#include <optional>

#include "platform/engine/Math.h"

class PlayerAttackCadence {
 public:
  static constexpr float MinimumWait = 0.075f;
  static constexpr float MomentumAttackSpeed = 20;
  static constexpr float MomentumCap = 1.5f;
  static constexpr float TurnDegreesPerSecond = 540;

  // 1 / (attack speed x multiplier); none when the hero cannot attack.
  static std::optional<float> AttackInterval(float attackSpeed, float multiplier);
  // Degrees between two rotations (0 when nearly the same).
  static float TurnAngle(const engine::Quaternion& from, const engine::Quaternion& to);
  // Turn angle / 540 / attack speed, at least 0.075 s.
  static float TurnDuration(float turnAngle, float attackSpeed);
  // The first wait on entering the attack state: the turn when it is longer than the cooldown left,
  // else the cooldown left x `MagicalAtttak`. None when the hero cannot attack.
  static std::optional<float> EntryTimer(float turnDuration, float attackSpeed, float multiplier,
                                         float secondsSinceLastAttack, float magicalAttack);
  // The wait after an attack: the interval / min(seconds in the state / 20 + 1, 1.5). None when the
  // hero cannot attack.
  static std::optional<float> NextTimer(float attackSpeed, float multiplier, float timeElapsedOnAttackState);
};
