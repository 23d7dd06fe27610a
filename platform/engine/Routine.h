#pragma once
// Timed routines as C++20 coroutines. A routine's first pass runs at once, inside StartCoroutine;
// afterwards the main loop resumes it in the routine phase (or the end-of-frame phase) once its wait
// is over. Every wait lasts at least until the next frame, except EndOfFrame, which resumes at the
// end of the current frame. A routine stops when its owner is disabled or destroyed.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Task.h"

namespace engine {

class Component;

struct WaitForSeconds {
  float Seconds;
  explicit WaitForSeconds(float s) : Seconds(s) {}
};
struct WaitForSecondsRealtime {
  float Seconds;
  explicit WaitForSecondsRealtime(float s) : Seconds(s) {}
};
struct NextFrame {};
struct EndOfFrame {};
// g++ 12 destroys a lambda (or other callable) temporary that appears inside a co_await expression
// twice. A lambda that captures only `this`, pointers, references or Ref<T> is harmless; one that
// captures a shared handle (Tween, Task, std::shared_ptr, std::string, std::function) by value must
// be named first:
//   WaitUntil done([tween] { return !tween.IsActive(); });
//   co_await done;
struct WaitUntil {
  std::function<bool()> Predicate;
  explicit WaitUntil(std::function<bool()> p) : Predicate(std::move(p)) {}
};
struct WaitWhile {
  std::function<bool()> Predicate;
  explicit WaitWhile(std::function<bool()> p) : Predicate(std::move(p)) {}
};

namespace detail {
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, EndOfFrame, Until };
  Kind WaitKind = Kind::None;
  double Until = 0;
  int64_t MinFrame = 0;
  std::function<bool()> Predicate;
};
struct RoutineEntry;
}  // namespace detail

class RoutineHandle;

class Routine {
 public:
  struct promise_type {
    detail::RoutineWait Wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;

    struct WaitAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(const RoutineHandle& other);
    // Anything that can say when it is over (a tween): co_await tween.
    template <class A>
    requires requires(const A& a) {
      { a.WaitForCompletion() } -> std::same_as<WaitUntil>;
    }
    WaitAwaiter await_transform(const A& awaitable) { return await_transform(awaitable.WaitForCompletion()); }

    template <class T>
    struct TaskAwaiter {
      Task<T> TaskToWait;
      bool await_ready() const noexcept { return TaskToWait.IsDone(); }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      typename Task<T>::Value await_resume() const { return TaskToWait.Result(); }
    };
    // Waiting for a task polls it from the routine phase, so a stopped routine is simply dropped.
    template <class T>
    TaskAwaiter<T> await_transform(Task<T> t) {
      auto state = t.State();
      Wait = {};
      Wait.WaitKind = detail::RoutineWait::Kind::Until;
      Wait.Predicate = [state] { return state->Done; };
      return TaskAwaiter<T>{std::move(t)};
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Routine() {
    if (_h) _h.destroy();
  }
  std::coroutine_handle<promise_type> Release() { return std::exchange(_h, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
  std::coroutine_handle<promise_type> _h;
};

// A started routine. Tests false once the routine has finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineEntry> e) : _entry(std::move(e)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::shared_ptr<detail::RoutineEntry>& Entry() const { return _entry; }

 private:
  std::shared_ptr<detail::RoutineEntry> _entry;
};

class Routines {
 public:
  // Starts a routine bound to an owner (null: bound to nothing, runs until it ends or is stopped).
  static RoutineHandle Start(Routine routine, Component* owner);
  static void Stop(const RoutineHandle& handle);
  static void StopAllOf(const Component* owner);
  // Main-loop phases.
  static void ResumeFramePhase();
  static void ResumeEndOfFramePhase();
  static size_t RunningCount();
  static void StopAll();
};

}  // namespace engine
