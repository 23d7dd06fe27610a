/*
 * Moves the shared clock on by one frame, keeping scaled and unscaled totals side by side.
 */
#include "platform/engine/Time.h"

namespace engine {

void Time::Advance(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  _unscaledDeltaTime = unscaledDelta;
  _unscaledTime += unscaledDelta;
  // At scale 0.5, a 0.02 s step adds 0.01 s of game time.
  _deltaTime = unscaledDelta * _timeScale;
  _time += _deltaTime;
  ++_frameCount;
}

void Time::Reset() {
  _time = _unscaledTime = 0;
  _deltaTime = _unscaledDeltaTime = 0;
  _timeScale = 1;
  _frameStep = 1.0f / 60.0f;
  _frameCount = 0;
}

}  // namespace engine
