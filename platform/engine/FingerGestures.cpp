/*
 * Turns pointer down and up events into finger events. The first call to any accessor builds the
 * shared state and subscribes to Input, so a press made before that has no recorded start and its
 * release raises no Tap.
 */
#include "platform/engine/FingerGestures.h"

#include <map>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
struct Gestures {
  Event<const Touch&> Down, Up, Tap;
  std::map<int, double> DownAt;  // finger id -> unscaled time it went down
  Subscription DownSub, UpSub;

  Gestures() {
    DownSub = Input::OnPointerDown.Subscribe([this](const Touch& t) {
      DownAt[t.FingerId] = Time::UnscaledTime();
      Down.Raise(t);
    });
    UpSub = Input::OnPointerUp.Subscribe([this](const Touch& t) {
      Up.Raise(t);
      auto it = DownAt.find(t.FingerId);
      if (it == DownAt.end()) return;
      const double held = Time::UnscaledTime() - it->second;
      DownAt.erase(it);
      // Both limits are inclusive: 0.5 seconds and 25 pixels still make a tap, 0.6 seconds does
      // not.
      if (held <= FingerGestures::MaxTapSeconds &&
          Vector2::Distance(t.Position, t.PressPosition) <= FingerGestures::MaxTapMove)
        Tap.Raise(t);
    });
  }
};

Gestures& G() {
  static Gestures g;
  return g;
}
}  // namespace

Event<const Touch&>& FingerGestures::OnFingerDown() { return G().Down; }
Event<const Touch&>& FingerGestures::OnFingerUp() { return G().Up; }
Event<const Touch&>& FingerGestures::OnFingerTap() { return G().Tap; }

}  // namespace engine
