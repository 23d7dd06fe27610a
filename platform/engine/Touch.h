#pragma once
// One finger on the screen during a frame. Positions are screen pixels, origin bottom left.
#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  Vector2 Position;
  Vector2 DeltaPosition;  // since the previous frame
  Vector2 PressPosition;  // where it began
  TouchPhase Phase = TouchPhase::Began;
  int TapCount = 1;
};

}  // namespace engine
