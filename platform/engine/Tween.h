#pragma once
// A handle to a running tween (or sequence). Tweens start on their own: the first advance happens in
// the Tweens phase of the frame that created them (covering no time when created before that phase
// in the same frame), they run on game time unless SetUpdate(true), and they are killed with their
// target. A tween whose target (or linked owner) is destroyed stops without calling OnComplete or
// OnKill, as those usually touch the dead object; a sequence stops when any nested tween's target
// dies. A completed or killed tween is inactive; every call on an inactive or empty handle is a
// no-op.
//
//   Tween t = tween::Scale(GetTransform(), 1.3f, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   co_await t;  // in a routine: resumes once the tween completed or was killed
#include <functional>
#include <memory>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/TweenCore.h"

namespace engine {

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  // The building block of every tween: capture(relative) takes the start values when the tween
  // starts (after its delay); apply(t) writes progress t (the eased fraction, beyond [0, 1] for
  // overshooting eases, plus the loop number for incremental loops).
  static Tween Custom(float duration, std::function<void(bool relative)> capture, std::function<void(float t)> apply,
                      const Object* target = nullptr);

  bool IsValid() const { return _core != nullptr; }
  // Not yet completed or killed.
  bool IsActive() const { return _core && !_core->Killed; }
  bool IsPlaying() const { return IsActive() && !_core->Paused; }
  bool IsComplete() const { return _core && _core->Completed; }
  explicit operator bool() const { return IsActive(); }

  Tween& SetEase(Ease ease);
  // A custom curve over the eased fraction (its time axis is scaled to end at its last key).
  Tween& SetEase(const AnimationCurve& curve);
  // loops < 0: forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // true: real (unscaled) time.
  Tween& SetUpdate(bool unscaled);
  // End values are offsets from the start values.
  Tween& SetRelative(bool relative = true);
  Tween& SetTarget(const Object* target);
  // Also stops (without callbacks) once this object is destroyed: link the component whose `this`
  // the callbacks use when it is not the target.
  Tween& SetLink(const Object* owner);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  // Called once when the tween stops for any reason (after OnComplete when it completed).
  Tween& OnKill(std::function<void()> fn);

  // Stops now; with complete, jumps to the end values and calls OnComplete first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // One loop (false) or every loop with the delay (true).
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;
  int CompletedLoops() const;

  // For routines: co_await tween.WaitForCompletion() (or co_await tween).
  WaitUntil WaitForCompletion() const;
  // For tasks: completes when the tween completes or is killed.
  Task<void> AsTask() const;
  auto operator co_await() const { return AsTask().operator co_await(); }

  const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }

 protected:
  std::shared_ptr<detail::TweenCore> _core;
};

}  // namespace engine
