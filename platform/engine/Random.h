#pragma once
// The shared random source, seedable. Conventions: an integer range excludes its maximum; a float
// range and Value() include both ends.
#include <cstdint>
#include <random>

#include "platform/engine/Math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 5489u) : _gen(seed) {}
  void Seed(uint64_t seed) { _gen.seed(seed); }
  // [minInclusive, maxExclusive); answers min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends included.
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1]
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  uint64_t NextU64() { return _gen(); }

 private:
  std::mt19937_64 _gen;
};

// Static front of the shared source, as game code calls it.
class Random {
 public:
  static void InitState(uint64_t seed) { Shared().Seed(seed); }
  static int Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
  static float Value() { return Shared().Value(); }
  static Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
  static Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
  static RandomSource& Shared();
};

}  // namespace engine
