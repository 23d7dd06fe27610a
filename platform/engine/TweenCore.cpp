/*
 * Plays one tween by turning a position in seconds, delay included, into a loop number and a time
 * within that loop, then an eased fraction for ApplyFn. SetPosition calls RenderLoop at the loop
 * boundaries it crosses and at the target; the first RenderLoop captures the start values.
 * Callbacks may kill the tween midway, so Killed is tested again between steps. Kill and Drop both
 * end it and resolve Done, but Drop skips the callbacks.
 */
#include "platform/engine/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {
// Positions add up float seconds; a step that lands this close to the end has reached it.
constexpr double kEndEps = 1e-5;
}  // namespace

void TweenCore::SetTarget(const Object* target) {
  // Index and generation are kept instead of a pointer, so checking for life never touches the
  // object's own memory.
  _hasTarget = target != nullptr;
  _targetIndex = target ? target->HandleIndex() : 0;
  _targetGeneration = target ? target->HandleGeneration() : 0;
}

void TweenCore::SetLink(const Object* owner) {
  _hasLink = owner != nullptr;
  _linkIndex = owner ? owner->HandleIndex() : 0;
  _linkGeneration = owner ? owner->HandleGeneration() : 0;
}

bool TweenCore::LifetimeOk() const {
  return TargetAlive() && (!_hasLink || HandleTable::Get(_linkIndex, _linkGeneration) != nullptr);
}

bool TweenCore::IsTarget(const Object* o) const {
  return _hasTarget && o && o->HandleIndex() == _targetIndex && o->HandleGeneration() == _targetGeneration;
}

bool TweenCore::TargetAlive() const {
  return !_hasTarget || HandleTable::Get(_targetIndex, _targetGeneration) != nullptr;
}

double TweenCore::Span() const {
  if (Infinite()) return 1e300;
  return static_cast<double>(Delay) + static_cast<double>(Duration) * Loops;
}

// Returns -1 during the delay. With delay 1, duration 2 and 3 loops, position 4.5 is in loop 1,
// and the end position 7 is held in loop 2 instead of opening a loop 3.
int TweenCore::LoopOf(double position) const {
  double p = position - Delay;
  if (p < 0) return -1;
  if (Duration <= 0) return Infinite() ? 0 : Loops - 1;
  double k = std::floor(p / Duration);
  if (!Infinite() && k >= Loops) return Loops - 1;
  // The cap keeps the cast within int range.
  return k > 2e9 ? 2000000000 : static_cast<int>(k);
}

double TweenCore::TauOf(double position, int loop) const {
  double tau = position - Delay - static_cast<double>(loop) * Duration;
  // In that example position 7 in loop 2 gives 7 - 1 - 4 = 2, the full duration.
  return std::clamp(tau, 0.0, static_cast<double>(Duration));
}

int TweenCore::CompletedLoops() const {
  if (!Rendered) return 0;
  if (Completed) return Infinite() ? 0 : Loops;
  int k = LoopOf(Position);
  return k < 0 ? 0 : k;
}

float TweenCore::EaseValue(float u) const {
  if (Curve) {
    float end = Curve->EndTime();
    // Stretches the fraction over the curve's time axis: with an end time of 2, u = 0.25 samples
    // at 0.5.
    return Curve->Evaluate(u * (end > 0 ? end : 1.0f));
  }
  return Easing::Evaluate(EaseType, u);
}

void TweenCore::RenderLoop(int loop, double tau, bool jump) {
  if (!LifetimeOk()) return;
  if (!Started) {
    Started = true;
    if (CaptureFn) CaptureFn(Relative);
    if (OnStart) OnStart();
    // CaptureFn or OnStart may have killed the tween, and then nothing must be applied.
    if (Killed) return;
  }
  // A tween without duration goes straight to its end value, which also avoids dividing by zero.
  float u = Duration > 0 ? static_cast<float>(tau / Duration) : 1.0f;
  // Odd loops run backwards: 0.25 becomes 0.75 before easing.
  if (Loop == LoopType::Yoyo && loop % 2 == 1) u = 1.0f - u;
  int offset = Loop == LoopType::Incremental ? loop : 0;
  Render(EaseValue(u), offset, jump);
}

void TweenCore::Render(float eased, int loopOffset, bool) {
  if (ApplyFn) ApplyFn(static_cast<float>(loopOffset) + eased);
}

void TweenCore::SetPosition(double target, bool jump) {
  if (Killed) return;
  if (target < 0) target = 0;
  if (!Infinite() && target > Span() - kEndEps) target = Span();
  if (Rendered && target == Position) return;
  bool forward = !Rendered || target >= Position;
  int kA = Rendered ? LoopOf(Position) : -1;
  int kB = LoopOf(target);
  if (forward) {
    if (kB >= 0) {
      int from = std::max(kA, 0);
      // A huge step over endless loops only plays the last whole loop.
      bool skipped = kB - from > 2;
      // Going from loop 0 to loop 5 resumes at loop 4, leaving out the ends of loops 0 to 3.
      if (skipped) from = kB - 1;
      for (int k = from; k < kB && !Killed; ++k) {
        // Each loop passed is rendered at its exact end, so its end value is applied even when a
        // step jumps over it. Restart loops then also render the start of the next one.
        RenderLoop(k, Duration, jump || (skipped && k == from));
        if (Loop == LoopType::Restart && !Killed) RenderLoop(k + 1, 0, true);
      }
      if (!Killed) RenderLoop(kB, TauOf(target, kB), jump);
    }
  } else if (kA >= 0) {
    int to = std::max(kB, 0);
    // The same shortcut backwards: from loop 5 to loop 1 it begins at the start of loop 2.
    if (kA - to > 2) kA = to + 1;
    for (int k = kA; k > to && !Killed; --k) {
      RenderLoop(k, 0, jump);
      if (Loop == LoopType::Restart && !Killed) RenderLoop(k - 1, Duration, true);
    }
    // A target inside the delay shows the start of loop 0.
    if (!Killed) RenderLoop(std::max(kB, 0), kB >= 0 ? TauOf(target, kB) : 0.0, jump);
  }
  // Written after rendering, so callbacks run above still see the old position.
  Position = target;
  Rendered = true;
}

void TweenCore::Finish() {
  if (Killed) return;
  Completed = true;
  if (OnComplete) OnComplete();
  Kill(false);
}

void TweenCore::Drop() {
  if (Killed) return;
  Killed = true;
  if (Done) Done->SetResult(Unit{});
}

void TweenCore::Kill(bool complete) {
  if (Killed) return;
  if (complete) {
    double end = Span();
    if (Infinite()) {
      int k = std::max(LoopOf(Position), 0);
      end = static_cast<double>(Delay) + static_cast<double>(Duration) * (k + 1);
      // An endless tween completes at the end of its current loop.
      Loops = k + 1;
    }
    SetPosition(end, false);
    if (Killed) return;
    Completed = true;
    if (OnComplete) OnComplete();
    if (Killed) return;
  }
  // Set before OnKill, so a Kill from inside that callback returns at once.
  Killed = true;
  if (OnKill) OnKill();
  if (Done) Done->SetResult(Unit{});
}

}  // namespace engine::detail
