#pragma once
// Easing curves for tweens: t in [0, 1] to progress (Back and Elastic overshoot, Bounce stays in).
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

class Easing {
 public:
  // Tweens use OutQuad unless told otherwise; sequences use Linear.
  static constexpr Ease DefaultTween = Ease::OutQuad;
  static constexpr Ease DefaultSequence = Ease::Linear;
  static float Evaluate(Ease ease, float t);
};

}  // namespace engine
