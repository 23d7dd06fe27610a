#pragma once
// A UI slider: a value kept within [min, max] (whole numbers when asked).
#include "platform/engine/Event.h"
#include "platform/engine/Selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  Event<float> OnValueChanged;
  float GetValue() const { return _value; }
  // Clamped (and rounded for whole numbers); raises OnValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { _value = Fit(v); }
  float GetMinValue() const { return _min; }
  float GetMaxValue() const { return _max; }
  // Keeps min <= max and the value inside.
  void SetRange(float min, float max);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool v);
  // The value as a fraction of the range.
  float GetNormalizedValue() const;
  void SetNormalizedValue(float t);

 private:
  float Fit(float v) const;
  float _value = 0;
  float _min = 0;
  float _max = 1;
  bool _wholeNumbers = false;
};

}  // namespace engine
