#pragma once
// The one main loop. Each frame runs these phases in this order:
//   Input          input sources are polled and this frame's keys, axes and pointer events latched
//   NetworkTick    the simulation runs 0..n fixed ticks for the time that passed
//   Update         Start for components that have not started, then Update
//   Routines       main-thread continuations (dispatcher), then routines whose waits are over
//   Tweens         tweens advance, then animators, particles, skeletal animations and videos
//   LateUpdate     LateUpdate
//   Audio          audio sources advance (real time x pitch; wrap or stop at the clip's end)
//   EndOfFrame     routines waiting for the end of the frame
//   Destroy        deferred destroys, then a pending scene load
// Subsystems outside engine/ (net, game systems) join a phase with AddPhaseHook; hooks of a phase run
// before its built-in work (after it in Destroy).
#include <functional>
#include <string>

namespace engine {

enum class Phase { Input, NetworkTick, Update, Routines, Tweens, LateUpdate, Audio, EndOfFrame, Destroy, Count };

class Engine {
 public:
  using Hook = std::function<void()>;
  // Hooks run in the order they were added; within a phase they run before the built-in work,
  // except in Destroy, where they run after deferred destroys.
  static int AddPhaseHook(Phase phase, Hook hook);
  static void RemovePhaseHook(int id);

  // One frame of the given real length (the clock's frame step when 0 or less).
  static void Step(float deltaSeconds = 0);
  static void StepFrames(int frames);
  // Whole frames until at least `seconds` of real time passed.
  static void StepSeconds(double seconds);
  // Steps until pred() holds or `maxSeconds` of real time passed; true when pred() held.
  static bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
  static Phase CurrentPhase();
  // True while Step runs (calls made between frames belong to the next frame).
  static bool IsStepping();

  // Tears everything down (objects, routines, scenes, clock, queued work) for a fresh start; hooks
  // stay. Tests call it between cases.
  static void Reset();
  // Hooks called by Reset, so subsystems clear their own global state.
  static int AddResetHook(Hook hook);
};

}  // namespace engine
