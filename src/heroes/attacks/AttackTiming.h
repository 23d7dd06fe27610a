#pragma once
// Attack delays and periods from stats that may be 0, negative, absent (read as 0) or not a number:
// a divisor that is not above 0, or a result that is not finite, means no timer at all, so no
// infinity or NaN ever reaches a tick timer or an integer.
#include <optional>

class AttackTiming {
 public:
  // Longest wait a timer is given (a day); anything longer counts as never.
  static constexpr float LongestSeconds = 86400;

  // seconds / divisor (a delay over the attack-speed multiplier, 1 / AttackSpeed); none when the
  // divisor is not above 0 or the result is not a finite wait.
  static std::optional<float> Divided(float seconds, float divisor);
  // A wait read straight from a stat product: negative or NaN reads 0, beyond the longest is capped.
  static float Wait(float seconds);
};
