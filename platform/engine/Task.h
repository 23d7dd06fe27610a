#pragma once
// Task<T>: an asynchronous call as a C++20 coroutine. It starts at once (its first pass runs inside
// the call); `co_await` on it resumes the awaiting coroutine on the main thread through the
// dispatcher. An exception inside is caught and logged there, and the task completes with a default
// value and IsFaulted() set: it never crosses into the caller.
//
// A member coroutine that touches `this` after a co_await must await through Guard(this): when the
// guard is destroyed before the result arrives, the coroutine is dropped instead of resumed.
//
// Nothing waits forever on work that is gone: a task whose coroutine is destroyed unfinished, or
// whose last TaskSource goes away without a result, is abandoned: it completes faulted, except that
// a task made before an engine reset drops its waiters instead (they never resume in the next run).
// A waiting coroutine whose continuation is dropped unrun (the reset clears the dispatcher) is
// destroyed with it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Object.h"

namespace engine {

struct Unit {};

template <class T>
class Task;

namespace detail {
template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class T>
struct TaskState {
  bool Done = false;
  bool Faulted = false;
  std::optional<TaskValue<T>> Value;
  std::vector<std::function<void()>> Continuations;
  uint64_t Run = CurrentRun();

  void Complete() {
    Done = true;
    auto conts = std::move(Continuations);
    Continuations.clear();
    for (auto& c : conts) Dispatcher::Post(std::move(c));
  }
  // Finished without a result: waiters go on with a default value and IsFaulted() set.
  void Fault() {
    if constexpr (std::is_default_constructible_v<TaskValue<T>>) {
      if (Done) return;
      Faulted = true;
      if (!Value) Value.emplace();
      Complete();
    }
  }
  // Its work went away. Waiters from before an engine reset are dropped (their coroutines
  // destroyed) instead of resumed.
  void Abandon() {
    if (Done) return;
    if (Run == CurrentRun()) {
      Fault();
      return;
    }
    auto dropped = std::move(Continuations);
    Continuations.clear();
  }
};

// A coroutine suspended on a task, owned by its continuation until resumed: a continuation dropped
// without running destroys the coroutine rather than leaking it.
class SuspendedFrame {
 public:
  explicit SuspendedFrame(std::coroutine_handle<> h) : _h(h) {}
  SuspendedFrame(const SuspendedFrame&) = delete;
  SuspendedFrame& operator=(const SuspendedFrame&) = delete;
  ~SuspendedFrame() { Destroy(); }
  void Resume() {
    if (auto h = std::exchange(_h, {})) h.resume();
  }
  void Destroy() {
    if (auto h = std::exchange(_h, {})) h.destroy();
  }

 private:
  std::coroutine_handle<> _h;
};

inline std::function<void()> ResumeLater(std::coroutine_handle<> h) {
  return [frame = std::make_shared<SuspendedFrame>(h)] { frame->Resume(); };
}

// Abandons the task of a source that went away unfinished. The last copy of a source may die on a
// worker thread, so this is handed to the main thread; it happens when the queued item is run or
// dropped, whichever comes first.
template <class T>
void AbandonOnMainThread(std::shared_ptr<TaskState<T>> state) {
  struct Abandoned {
    std::shared_ptr<TaskState<T>> State;
    ~Abandoned() {
      if (State) State->Abandon();
    }
  };
  auto abandoned = std::make_shared<Abandoned>();
  abandoned->State = std::move(state);
  Dispatcher::Post([abandoned] {});
}

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> State = std::make_shared<TaskState<T>>();
  TaskPromiseBase() = default;
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
  // Destroyed before it returned (dropped while suspended): its task is abandoned.
  ~TaskPromiseBase() { State->Abandon(); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept {
    try {
      throw;
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("Unknown exception in a task");
    }
    State->Faulted = true;
    if (!State->Value) State->Value.emplace();
    State->Complete();
  }
  // Marks a task whose coroutine was dropped (its guard died) as finished, so nothing waits forever.
  void Cancel() { State->Fault(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    this->State->Value.emplace(std::forward<U>(v));
    this->State->Complete();
  }
};
template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  Task<void> get_return_object();
  void return_void() {
    this->State->Value.emplace();
    this->State->Complete();
  }
};

struct CancellablePromise {
  virtual ~CancellablePromise() = default;
};
}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Value = detail::TaskValue<T>;

  Task() : _state(std::make_shared<detail::TaskState<T>>()) {}
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : _state(std::move(s)) {}

  static Task FromResult(Value v) {
    Task t;
    t._state->Value.emplace(std::move(v));
    t._state->Done = true;
    return t;
  }
  static Task Completed() requires std::is_void_v<T> { return FromResult(Unit{}); }

  bool IsDone() const { return _state->Done; }
  bool IsFaulted() const { return _state->Faulted; }
  // The result; a default value while not done.
  Value Result() const { return _state->Value ? *_state->Value : Value{}; }
  // Runs fn(result) on the main thread once done (at once when already done).
  void Then(std::function<void(const Value&)> fn) const {
    auto s = _state;
    if (s->Done) {
      fn(*s->Value);
      return;
    }
    s->Continuations.push_back([s, fn = std::move(fn)] { fn(*s->Value); });
  }

  struct Awaiter {
    std::shared_ptr<detail::TaskState<T>> S;
    bool await_ready() const noexcept { return S->Done; }
    void await_suspend(std::coroutine_handle<> h) { S->Continuations.push_back(detail::ResumeLater(h)); }
    Value await_resume() { return S->Value ? *S->Value : Value{}; }
  };
  Awaiter operator co_await() const { return Awaiter{_state}; }

  template <class O>
  struct GuardAwaiter {
    std::shared_ptr<detail::TaskState<T>> S;
    Ref<O> G;
    bool await_ready() const noexcept { return S->Done && static_cast<bool>(G); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      auto guard = G;
      auto resumeOrDrop = [h, guard, frame = std::make_shared<detail::SuspendedFrame>(h)] {
        if (guard) {
          frame->Resume();
          return;
        }
        if constexpr (requires(P & p) { p.Cancel(); }) h.promise().Cancel();
        frame->Destroy();
      };
      if (S->Done)
        Dispatcher::Post(resumeOrDrop);
      else
        S->Continuations.push_back(resumeOrDrop);
    }
    Value await_resume() { return S->Value ? *S->Value : Value{}; }
  };
  template <class O>
  GuardAwaiter<O> Guard(O* owner) const {
    return GuardAwaiter<O>{_state, Ref<O>(owner)};
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const { return _state; }

 private:
  std::shared_ptr<detail::TaskState<T>> _state;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  return Task<T>(this->State);
}
inline Task<void> detail::TaskPromise<void>::get_return_object() { return Task<void>(this->State); }

// Completes a task from outside a coroutine (platform I/O). Call SetResult on the main thread;
// worker threads post to the dispatcher first. Copies share one task; when the last copy goes
// without a result, the task is abandoned (see the top of this file).
template <class T>
class TaskSource {
 public:
  TaskSource() : _keeper(std::make_shared<Keeper>()) {}
  Task<T> GetTask() const { return Task<T>(_keeper->State); }
  void SetResult(detail::TaskValue<T> v) const {
    auto& state = _keeper->State;
    if (state->Done) return;
    state->Value.emplace(std::move(v));
    state->Complete();
  }
  void SetFaulted(detail::TaskValue<T> v = {}) const {
    auto& state = _keeper->State;
    if (state->Done) return;
    state->Faulted = true;
    state->Value.emplace(std::move(v));
    state->Complete();
  }
  bool IsDone() const { return _keeper->State->Done; }

 private:
  struct Keeper {
    std::shared_ptr<detail::TaskState<T>> State = std::make_shared<detail::TaskState<T>>();
    ~Keeper() {
      if (!State->Done) detail::AbandonOnMainThread(std::move(State));
    }
  };
  std::shared_ptr<Keeper> _keeper;
};

// A task that completes after the given game seconds (on the engine clock).
Task<void> Delay(float seconds);
// The same on real (unscaled) time.
Task<void> DelayRealtime(float seconds);

}  // namespace engine
