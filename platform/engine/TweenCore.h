#pragma once
// Internal state behind Tween and Sequence handles: settings, the timeline position, and how a move
// along the timeline is split into loops (restart, yoyo, incremental) and rendered.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float Duration = 0;  // one loop; a sequence's is the length of its timeline
  float Delay = 0;
  int Loops = 1;  // -1: forever
  LoopType Loop = LoopType::Restart;
  Ease EaseType = Easing::DefaultTween;
  std::shared_ptr<const AnimationCurve> Curve;
  bool Unscaled = false;
  bool Relative = false;

  // Leaf tweens: capture(relative) takes the start values, apply(t) writes the eased progress.
  std::function<void(bool relative)> CaptureFn;
  std::function<void(float t)> ApplyFn;

  std::function<void()> OnStart, OnUpdate, OnComplete, OnKill;

  // Target: the tween stops once it is destroyed, and tween::Kill(target) finds it. Link: another
  // object whose destruction stops it too (the owner of its callbacks).
  void SetTarget(const Object* target);
  void SetLink(const Object* owner);
  bool HasTarget() const { return _hasTarget; }
  bool IsTarget(const Object* o) const;
  bool TargetAlive() const;
  // Its target and link, and for a sequence those of every nested tween, still exist.
  virtual bool LifetimeOk() const;

  // State.
  TweenCore* Parent = nullptr;  // the sequence that plays it
  bool Started = false;         // start values taken
  bool Rendered = false;
  bool Killed = false;
  bool Completed = false;
  bool Paused = false;
  int64_t CreatedFrame = 0;
  double Position = 0;  // on the tween's own timeline, delay included
  std::optional<TaskSource<void>> Done;

  bool Infinite() const { return Loops < 0; }
  // Delay plus every loop; a very large number for endless loops.
  double Span() const;
  int CompletedLoops() const;
  // Moves along the timeline. A jump (a restart's rewind) renders without firing callbacks.
  void SetPosition(double position, bool jump);
  // Natural end (the manager calls it) or an early stop; complete jumps to the end first.
  void Finish();
  void Kill(bool complete);
  // Stops without callbacks (its target or owner is gone, or the engine resets).
  void Drop();

 protected:
  virtual void Render(float eased, int loopOffset, bool jump);

 private:
  int LoopOf(double position) const;
  double TauOf(double position, int loop) const;
  void RenderLoop(int loop, double tau, bool jump);
  float EaseValue(float u) const;
  bool _hasTarget = false;
  uint32_t _targetIndex = 0;
  uint32_t _targetGeneration = 0;
  bool _hasLink = false;
  uint32_t _linkIndex = 0;
  uint32_t _linkGeneration = 0;
};

}  // namespace detail
}  // namespace engine
