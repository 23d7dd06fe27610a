#pragma once

namespace net {

// The game's per-tick input: the move axes and whether the power-up key went down.
struct NetworkInputData {
  float Horizontal = 0;
  float Vertical = 0;
  bool IsPowerupButtonPressed = false;
};

}  // namespace net
