#pragma once
// Number rules game code relies on that C++ does not give for free.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

// Truncation toward zero that saturates: NaN reads 0, infinities and out-of-range values clamp.
inline int SaturatingToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
inline int64_t SaturatingToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547748e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}
inline int TruncToInt(double v) { return SaturatingToInt(std::trunc(v)); }
inline int FloorToInt(double v) { return SaturatingToInt(std::floor(v)); }
inline int CeilToInt(double v) { return SaturatingToInt(std::ceil(v)); }
// Half to even, as the engine's rounding does.
inline int RoundToInt(double v) { return SaturatingToInt(std::nearbyint(v)); }
// Half away from zero (wire quantisation, money).
inline int RoundHalfAwayToInt(double v) { return SaturatingToInt(std::round(v)); }
// Remainder with the sign of the dividend; 0 for a zero divisor instead of a crash.
inline int Mod(int a, int b) { return b == 0 ? 0 : a % b; }
// Float to thousandths and back, as fractions travel on the wire.
// Multiplied in float, as the wire does, so 0.0025f becomes 3 rather than 2.
inline int32_t ToThousandths(float v) { return SaturatingToInt(std::round(static_cast<double>(v * 1000.0f))); }
inline float FromThousandths(int32_t v) { return static_cast<float>(v * 0.001); }
inline float QuantizeThousandths(float v) { return FromThousandths(ToThousandths(v)); }

// "en-US" number text: '.' decimal point, no grouping. Fixed decimals when decimals >= 0.
std::string FormatNumber(double v, int decimals);
// Shortest text that reads back as the same float / double.
std::string ShortestText(float v);
std::string ShortestText(double v);
// en-US parse; false when the whole text is not a number.
bool TryParseDouble(const std::string& text, double& out);
bool TryParseInt(const std::string& text, int& out);

}  // namespace engine
