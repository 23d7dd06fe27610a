#pragma once
// How values travel: a fraction as a 32-bit integer of thousandths (times 1000, rounded half away
// from zero, saturating at the int range; NaN travels as 0), read back times 0.001. The product is
// taken in float so a decimal such as 0.0025 rounds as written (to 3) and not by its binary
// expansion (0.00249999...).
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/engine/Math.h"
#include "platform/engine/Numbers.h"

namespace net {

inline int32_t ToWire(float value) { return engine::ToThousandths(value); }
inline float FromWire(int32_t thousandths) { return engine::FromThousandths(thousandths); }
inline float Quantize(float value) { return FromWire(ToWire(value)); }
inline engine::Vector3 Quantize(const engine::Vector3& v) { return {Quantize(v.x), Quantize(v.y), Quantize(v.z)}; }

}  // namespace net

namespace net {

// A value as the wire carries it: fractions (and vector components) quantised, anything else as is.
template <class T>
T WireValue(const T& value) {
  if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(Quantize(static_cast<float>(value)));
  else if constexpr (std::is_same_v<T, engine::Vector3>)
    return Quantize(value);
  else
    return value;
}

}  // namespace net
