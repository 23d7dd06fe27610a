/*
 * Turns the ExtraShot stat into the yaw offsets of one volley, keeping the start angle between
 * calls.
 */
#include "heroes/attacks/AttackFan.h"

#include <algorithm>

#include "platform/engine/Numbers.h"

std::vector<int> AttackFan::NextVolley(float extraShot) {
  const int n = std::min(engine::TruncToInt(extraShot), MaxVolley - 1);
  const int size = n + 1;
  if (size <= 0) return {};
  if (size == 1) {
    _startAngle = 0;
    _angleBetweenEachMissile = 0;
    return {0};
  }
  // On a new fan of 36 degrees, ExtraShot 2.7 gives n = 2, a step of 18 and the offsets -18, 0 and
  // 18.
  _angleBetweenEachMissile = _fanAngle / n;
  std::vector<int> angles;
  angles.reserve(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) angles.push_back(_startAngle + i * _angleBetweenEachMissile);
  return angles;
}
