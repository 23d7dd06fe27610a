/*
 * Pure functions without state that turn stats and elapsed time into waits in seconds.
 * AttackInterval is the base for both EntryTimer, used once on entering the attack state, and
 * NextTimer, used after each attack. An empty result means "cannot attack", and callers must
 * handle it before starting a timer.
 */
#include "heroes/PlayerAttackCadence.h"

#include <algorithm>
#include <cmath>

std::optional<float> PlayerAttackCadence::AttackInterval(float attackSpeed, float multiplier) {
  const float rate = attackSpeed * multiplier;
  // Rejecting zero here keeps the division below from yielding infinity. A rate of 2 gives 0.5 s.
  if (!std::isfinite(rate) || rate <= 0) return std::nullopt;
  return 1.0f / rate;
}

float PlayerAttackCadence::TurnAngle(const engine::Quaternion& from, const engine::Quaternion& to) {
  // The absolute value is taken because q and -q are the same rotation; the cap at 1 keeps
  // rounding from pushing acos out of its domain.
  const float dot = std::min(std::fabs(engine::Quaternion::Dot(from, to)), 1.0f);
  if (dot > 0.999999f) return 0;
  return 2.0f * std::acos(dot) * engine::Mathf::Rad2Deg;
}

float PlayerAttackCadence::TurnDuration(float turnAngle, float attackSpeed) {
  if (!std::isfinite(attackSpeed) || attackSpeed <= 0) return MinimumWait;
  // At attack speed 1 a half turn takes 180 / 540 = 0.33 s; 27 degrees would take 0.05 s and is
  // raised to 0.075.
  const float d = turnAngle / TurnDegreesPerSecond / attackSpeed;
  return std::isfinite(d) ? std::max(d, MinimumWait) : MinimumWait;
}

std::optional<float> PlayerAttackCadence::EntryTimer(float turnDuration, float attackSpeed, float multiplier,
                                                     float secondsSinceLastAttack, float magicalAttack) {
  std::optional<float> interval = AttackInterval(attackSpeed, multiplier);
  if (!interval) return std::nullopt;
  const float cooldownLeft = std::max(*interval, MinimumWait) - secondsSinceLastAttack;
  // With an interval of 1 s and 0.4 s since the last attack, 0.6 s are left, so a 0.33 s turn
  // loses and the scaled cooldown is used. Long after the last attack the cooldown is negative and
  // the turn wins.
  if (turnDuration > cooldownLeft) return turnDuration;
  return cooldownLeft * magicalAttack;
}

std::optional<float> PlayerAttackCadence::NextTimer(float attackSpeed, float multiplier,
                                                    float timeElapsedOnAttackState) {
  std::optional<float> interval = AttackInterval(attackSpeed, multiplier);
  if (!interval) return std::nullopt;
  // The elapsed value arrives already divided by the momentum constant. With an interval of 1 s,
  // 0.25 gives 1 / 1.25 = 0.8 s; from 0.5 upward the cap holds the wait at 0.67 s.
  return *interval / std::min(timeElapsedOnAttackState + 1, MomentumCap);
}
