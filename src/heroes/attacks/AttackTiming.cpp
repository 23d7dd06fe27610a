/*
 * Turns stat-based times into values a timer can take: Divided refuses bad input, while Wait
 * clamps it.
 */
#include "heroes/attacks/AttackTiming.h"

#include <cmath>

std::optional<float> AttackTiming::Divided(float seconds, float divisor) {
  if (!(divisor > 0) || !std::isfinite(divisor) || !std::isfinite(seconds)) return std::nullopt;
  const float result = seconds / divisor;
  // A tiny divisor can push the quotient to infinity, and negative seconds give a negative wait;
  // neither yields a timer.
  if (!std::isfinite(result) || result < 0 || result > LongestSeconds) return std::nullopt;
  return result;
}

float AttackTiming::Wait(float seconds) {
  if (!(seconds > 0)) return 0;
  return seconds > LongestSeconds ? LongestSeconds : seconds;
}
