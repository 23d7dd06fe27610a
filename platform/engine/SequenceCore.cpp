/*
 * Maps one playback position onto nested tweens and callbacks sorted by start time. Building calls
 * pass Editable, then insert or shift items and grow Duration. Render turns eased progress into a
 * timeline time, compares it with the time of the previous render to choose a direction and find
 * crossed callbacks, and gives nested tweens their local time.
 */
#include "platform/engine/SequenceCore.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace engine::detail {
namespace {
// Timelines add up float seconds; a step that lands within this of a point has reached it.
constexpr double kEps = 1e-5;
}  // namespace

SequenceCore::SequenceCore() { EaseType = Easing::DefaultSequence; }

bool SequenceCore::LifetimeOk() const {
  if (!TweenCore::LifetimeOk()) return false;
  // A nested tween that was killed is skipped, so it does not end the whole sequence.
  for (const auto& i : _items)
    if (i.Tween && !i.Tween->Killed && !i.Tween->LifetimeOk()) return false;
  return true;
}

bool SequenceCore::Editable(const char* what) const {
  if (Started || Rendered || Killed) {
    Debug::LogWarning("Tween sequence: {0} ignored, the sequence has already started", what);
    return false;
  }
  return true;
}

void SequenceCore::InsertSorted(Item item) {
  // upper_bound places an item after those with an equal start, so ties keep the order they were
  // added in.
  auto it =
      std::upper_bound(_items.begin(), _items.end(), item.Start, [](double s, const Item& i) { return s < i.Start; });
  _items.insert(it, std::move(item));
}

bool SequenceCore::AddTween(double start, const std::shared_ptr<TweenCore>& tween, bool updatesLastStart) {
  if (!Editable("adding a tween")) return false;
  if (!tween || tween.get() == this) return false;
  if (tween->Parent || tween->Rendered || tween->Killed) {
    Debug::LogWarning("Tween sequence: a tween that is running, nested or killed cannot be added");
    return false;
  }
  if (tween->Infinite()) {
    Debug::LogWarning("Tween sequence: a nested tween cannot loop forever; it plays once");
    // Span feeds Duration below, so the nested tween needs a finite number of loops.
    tween->Loops = 1;
  }
  if (start < 0) start = 0;
  tween->Parent = this;
  InsertSorted({start, tween, nullptr});
  // Callbacks and appended intervals leave this alone, so a later Join still lines up with the
  // last tween.
  if (updatesLastStart) _lastStart = start;
  Duration = std::max(Duration, static_cast<float>(start + tween->Span()));
  return true;
}

bool SequenceCore::AddCallback(double start, std::function<void()> fn) {
  if (!Editable("adding a callback")) return false;
  if (start < 0) start = 0;
  InsertSorted({start, nullptr, std::move(fn)});
  Duration = std::max(Duration, static_cast<float>(start));
  return true;
}

bool SequenceCore::ExtendBy(double seconds) {
  if (!Editable("an interval")) return false;
  if (seconds > 0) Duration += static_cast<float>(seconds);
  return true;
}

bool SequenceCore::ShiftAll(double seconds) {
  if (!Editable("a prepended interval")) return false;
  if (seconds <= 0) return true;
  for (auto& i : _items) i.Start += seconds;
  _lastStart += seconds;
  Duration += static_cast<float>(seconds);
  return true;
}

void SequenceCore::Render(float eased, int, bool jump) {
  double t = static_cast<double>(eased) * Duration;
  if (_innerRendered && t == _innerTime) return;
  double last = _innerTime;
  // On the first render last is -1, so a callback at time 0 falls inside the window and fires.
  bool forward = !_innerRendered || t >= last;
  if (forward) {
    // A callback may kill this sequence, so Killed is tested before each item.
    for (size_t i = 0; i < _items.size() && !Killed; ++i) {
      Item& it = _items[i];
      if (it.Callback) {
        // The window excludes last and includes t: a step from 0.2 to 0.5 fires a callback at 0.5,
        // and the next step does not fire it again.
        if (!jump && it.Start > last + kEps && it.Start <= t + kEps) it.Callback();
        continue;
      }
      if (t + kEps < it.Start) continue;
      // With a start of 0.2 and t at 0.5 the local time is 0.3; the max covers a t that is short
      // of the start by less than kEps.
      it.Tween->SetPosition(std::max(0.0, t - it.Start), jump);
    }
  } else {
    for (size_t i = _items.size(); i-- > 0 && !Killed;) {
      Item& it = _items[i];
      if (it.Callback) {
        if (!jump && it.Start > t + kEps && it.Start <= last + kEps) it.Callback();
        continue;
      }
      // A tween the timeline has not reached has nothing to take back.
      if (!it.Tween->Rendered) continue;
      it.Tween->SetPosition(std::max(0.0, t - it.Start), jump);
    }
  }
  _innerRendered = true;
  // After a rewind to the start, callbacks at time 0 fire again on the next pass.
  _innerTime = (!forward && jump && t <= 0) ? -1 : t;
}

}  // namespace engine::detail
