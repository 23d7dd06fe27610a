/*
 * Stores the scroll position and tells listeners only when the fitted value differs.
 */
#include "platform/engine/ScrollRect.h"

#include <cmath>

namespace engine {

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  // NaN becomes 0: it never equals itself, so it would count as a move each time.
  auto fit = [](float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); };
  Vector2 next{fit(p.x), fit(p.y)};
  if (next == _position) return;
  _position = next;
  OnValueChanged.Raise(next);
}

}  // namespace engine
