#pragma once
// The engine clock. Virtual: the main loop advances it by a fixed frame step (or whatever a test asks),
// so headless runs go as fast as the CPU allows and tests step exact seconds.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Game time: scaled by the time scale.
  static double GameTime() { return _time; }
  static float DeltaTime() { return _deltaTime; }
  // Real time: not scaled.
  static double UnscaledTime() { return _unscaledTime; }
  static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
  static double RealtimeSinceStartup() { return _unscaledTime; }
  static float TimeScale() { return _timeScale; }
  static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  static int64_t FrameCount() { return _frameCount; }
  // The frame step the main loop uses when none is given (1/60 s by default).
  static float FrameStep() { return _frameStep; }
  static void SetFrameStep(float seconds) { _frameStep = seconds > 0 ? seconds : _frameStep; }

  // Called by the main loop at the start of each frame.
  static void Advance(float unscaledDelta);
  static void Reset();

 private:
  static inline double _time = 0;
  static inline double _unscaledTime = 0;
  static inline float _deltaTime = 0;
  static inline float _unscaledDeltaTime = 0;
  static inline float _timeScale = 1;
  static inline float _frameStep = 1.0f / 60.0f;
  static inline int64_t _frameCount = 0;
};

}  // namespace engine
