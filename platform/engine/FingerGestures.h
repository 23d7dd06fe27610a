#pragma once
// Finger gestures read from the pointer events: a finger going down, a finger lifted, and a tap
// (a finger lifted soon after it went down, having barely moved). Handlers run in the Input phase.
#include "platform/engine/Event.h"
#include "platform/engine/Touch.h"

namespace engine {

class FingerGestures {
 public:
  // Unscaled seconds from down to up, and pixels of travel, that still make a tap.
  static constexpr float MaxTapSeconds = 0.5f;
  static constexpr float MaxTapMove = 25.0f;

  static Event<const Touch&>& OnFingerDown();
  static Event<const Touch&>& OnFingerUp();
  static Event<const Touch&>& OnFingerTap();
};

}  // namespace engine
