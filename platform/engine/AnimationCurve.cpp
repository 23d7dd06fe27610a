/*
 * Evaluates a curve from keys held in ascending time order. The constructor sorts them and AddKey
 * inserts in place, so Evaluate can find the pair around a time by binary search and blend their
 * values and facing tangents. The static builders only choose keys and tangents.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is 0 then; from (0, 2) to (4, 10) it is 8 / 4 =
  // 2.
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
  auto it =
      std::upper_bound(_keys.begin(), _keys.end(), key.Time, [](float t, const Keyframe& k) { return t < k.Time; });
  _keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (std::isnan(time) || time <= _keys.front().Time) return _keys.front().Value;
  if (time >= _keys.back().Time) return _keys.back().Value;
  // The range checks above leave a time strictly inside the keys, so a later key exists and has
  // one before it.
  auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.Time - a.Time;
  if (dt <= 0.0f) return b.Value;
  // Tangents are per unit of time but s runs from 0 to 1, hence the scaling by the span.
  float m0 = a.OutTangent * dt;
  float m1 = b.InTangent * dt;
  // An infinite tangent is a step: the value holds until the next key.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.Value;
  float s = (time - a.Time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.Value + h10 * m0 + h01 * b.Value + h11 * m1;
}

}  // namespace engine
