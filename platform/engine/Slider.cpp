/*
 * Runs each new value through Fit before storing it. Changing the range or the whole-number mode
 * refits the current value through SetValue, so listeners hear of it only if it moved.
 */
#include "platform/engine/Slider.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace engine {

float Slider::Fit(float v) const {
  if (std::isnan(v)) v = _min;
  v = Mathf::Clamp(v, _min, _max);
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float f = Fit(v);
  if (f == _value) return;
  _value = f;
  OnValueChanged.Raise(f);
}

void Slider::SetRange(float min, float max) {
  // A reversed range collapses onto min: (5, 2) becomes 5 to 5.
  if (max < min) max = min;
  _min = min;
  _max = max;
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  SetValue(_value);
}

// An empty range gives 0 instead of dividing by zero.
float Slider::GetNormalizedValue() const { return _max == _min ? 0.0f : (_value - _min) / (_max - _min); }
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(t))); }

}  // namespace engine
