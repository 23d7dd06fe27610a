#pragma once
// The state of a floating life bar (an enemy's, a worm's or a hero's): the life it shows, its
// current-life fill, the trailing bar that follows a loss and the pulse of the bar, all on game time.
// The rules are pure; each bar component keeps one View and applies it to its rects and text.
#include <string>

struct LifeBarView {
  bool Shown = true;
  std::string LifeText;
  // Shares of the full width, 0 .. 1.
  float Fill = 1;
  float TrailFrom = 1;
  float TrailTo = 1;
  // Game time of the last animation start; negative before the first.
  double AnimationStart = -1;
  int Animations = 0;
  bool operator==(const LifeBarView&) const = default;
};

class LifeBarModel {
 public:
  // The whole animation: the pulse up (0.05 s), then back (0.03 s) while the trail moves (0.7 s).
  static constexpr float PulseUpTime = 0.05f;
  static constexpr float PulseDownTime = 0.03f;
  static constexpr float TrailTime = 0.7f;
  static constexpr float AnimationTime = PulseUpTime + TrailTime;

  // current / max within 0 .. 1; 0 when max is not above 0 or the share is not a number.
  static float FillShare(float current, float max);
  // The view after a life change at `now`: the fill jumps, the trail restarts from where it is.
  static LifeBarView Animate(const LifeBarView& view, float current, float max, const std::string& lifeText,
                             double now);
  // The view of a full bar showing `lifeText`, with no animation running.
  static LifeBarView Reset(const LifeBarView& view, const std::string& lifeText);
  // Where the trailing bar is at `now` (share of the full width).
  static float TrailShare(const LifeBarView& view, double now);
  // The bar's scale at `now`: 1, or up to `peak` during the pulse.
  static float PulseScale(const LifeBarView& view, float peak, double now);
  static bool IsAnimating(const LifeBarView& view, double now);

 private:
  // The animation's own clock: the whole sequence eases in-cubic.
  static float SequenceTime(const LifeBarView& view, double now);
};
