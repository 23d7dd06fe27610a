#pragma once
// Touch gestures from pointer events (the headless front end and tests feed them in): fingers going
// down, moving and up, taps (a short touch that barely moved) and swipes (a quick long move).
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace sdk {

struct Finger {
  int Index = 0;
  engine::Vector2 StartPosition;
  engine::Vector2 LastPosition;
  engine::Vector2 Position;
  double StartTime = 0;  // engine real time
  bool StartedOverGui = false;
  engine::Vector2 ScreenDelta() const { return Position - LastPosition; }
  engine::Vector2 SwipeDelta() const { return Position - StartPosition; }
};

class Gestures {
 public:
  // Pixels a tap may move, seconds it may last; pixels a swipe must cover within its seconds.
  static inline float TapMovement = 25;
  static inline float TapSeconds = 0.5f;
  static inline float SwipeMovement = 50;
  static inline float SwipeSeconds = 0.5f;

  static void PointerDown(int index, engine::Vector2 position, bool overGui = false);
  static void PointerMove(int index, engine::Vector2 position);
  static void PointerUp(int index, engine::Vector2 position);
  static int TouchCount();
  static std::vector<Finger> Fingers();
  static void Reset();

  static inline engine::Event<const Finger&> FingerDown;
  static inline engine::Event<const Finger&> FingerUpdate;
  static inline engine::Event<const Finger&> FingerUp;
  static inline engine::Event<const Finger&> FingerTap;
  static inline engine::Event<const Finger&> FingerSwipe;
};

}  // namespace sdk
