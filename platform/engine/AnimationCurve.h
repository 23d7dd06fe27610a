#pragma once
// An authored curve: keyframes with in and out tangents, cubic Hermite between them, held flat
// before the first key and after the last. Used as a custom tween ease and by authored data.
#include <vector>

namespace engine {

struct Keyframe {
  float Time = 0;
  float Value = 0;
  float InTangent = 0;
  float OutTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Keys are kept sorted by time.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return _keys; }
  int Length() const { return static_cast<int>(_keys.size()); }
  // 0 for an empty curve.
  float Evaluate(float time) const;
  // Time of the first and last keys (0 for an empty curve).
  float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().Time; }
  float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().Time; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
