/*
 * Turns the output of a 64-bit Mersenne Twister into numbers in a range and points in a circle or
 * sphere; the shared source is seeded from the system on first use.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) {
    // An empty or reversed range answers its minimum, as game code expects of an empty list.
    if (maxExclusive == minInclusive) return minInclusive;
    // A reversed range runs from just above its maximum up to its minimum: Range(5, 2) gives 3, 4
    // or 5.
    std::uniform_int_distribution<int64_t> d(static_cast<int64_t>(maxExclusive) + 1, minInclusive);
    return static_cast<int>(d(_gen));
  }
  std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(d(_gen));
}

float RandomSource::Value() {
  // 24 bits over [0, 2^24] inclusive gives both ends.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  // A float holds every integer up to 2^24 exactly, so no draw is rounded.
  return static_cast<float>(d(_gen)) / static_cast<float>(1u << 24);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  return minInclusive + (maxInclusive - minInclusive) * t;
}

Vector2 RandomSource::InsideUnitCircle() {
  // Points of the square outside the circle are drawn again, which keeps the spread even but makes
  // the number of draws vary.
  for (;;) {
    float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

Vector3 RandomSource::InsideUnitSphere() {
  for (;;) {
    float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

RandomSource& Random::Shared() {
  static RandomSource source{std::random_device{}()};
  return source;
}

}  // namespace engine
