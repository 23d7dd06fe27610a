/*
 * Computes a life bar's fill, trail and pulse purely from a view and a time, so the same inputs
 * give the same picture. Animate and Reset return new views, and the other functions read
 * positions from them through the eased clock of SequenceTime.
 */
#include "heroes/LifeBarModel.h"

#include <algorithm>
#include <cmath>

// The negated test also catches a max that is not a number. 30 of 120 gives 0.25, and 150 of 120
// is held at 1.
float LifeBarModel::FillShare(float current, float max) {
  if (!(max > 0)) return 0;
  const float share = current / max;
  return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

float LifeBarModel::SequenceTime(const LifeBarView& view, double now) {
  // With no animation started the sequence counts as finished, so TrailShare answers TrailTo and
  // PulseScale answers 1.
  if (view.AnimationStart < 0) return AnimationTime;
  const float u = std::clamp(static_cast<float>(now - view.AnimationStart) / AnimationTime, 0.0f, 1.0f);
  // Halfway through, at 0.375 s, u is 0.5 and the sequence stands at 0.75 * 0.125 = 0.094 s: the
  // pulse is over and the trail has covered about 6 percent of its way.
  return AnimationTime * u * u * u;
}

bool LifeBarModel::IsAnimating(const LifeBarView& view, double now) {
  return view.AnimationStart >= 0 && now - view.AnimationStart < AnimationTime;
}

float LifeBarModel::TrailShare(const LifeBarView& view, double now) {
  const float s = SequenceTime(view, now);
  const float p = std::clamp((s - PulseUpTime) / TrailTime, 0.0f, 1.0f);
  return view.TrailFrom + (view.TrailTo - view.TrailFrom) * p;
}

float LifeBarModel::PulseScale(const LifeBarView& view, float peak, double now) {
  constexpr float halfPi = 1.57079633f;
  const float s = SequenceTime(view, now);
  if (s < PulseUpTime) return 1 + (peak - 1) * std::sin(s / PulseUpTime * halfPi);
  if (s < PulseUpTime + PulseDownTime)
    return peak - (peak - 1) * (1 - std::cos((s - PulseUpTime) / PulseDownTime * halfPi));
  return 1;
}

LifeBarView LifeBarModel::Animate(const LifeBarView& view, float current, float max, const std::string& lifeText,
                                  double now) {
  LifeBarView next = view;
  next.LifeText = lifeText;
  next.Fill = FillShare(current, max);
  // A hit inside the running animation restarts it from the trail's present place.
  next.TrailFrom = TrailShare(view, now);
  next.TrailTo = next.Fill;
  next.AnimationStart = now;
  ++next.Animations;
  return next;
}

LifeBarView LifeBarModel::Reset(const LifeBarView& view, const std::string& lifeText) {
  LifeBarView next = view;
  next.LifeText = lifeText;
  next.Fill = next.TrailFrom = next.TrailTo = 1;
  next.AnimationStart = -1;
  return next;
}
