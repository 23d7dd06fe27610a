/*
 * Runs coroutines from one shared list that the main loop polls. Start moves the coroutine into an
 * entry and runs its first pass; each co_await leaves a wait in the promise, and a later phase
 * resumes the entry once Ready finds that wait over. Finish destroys the coroutine frame, while
 * the entry leaves the list at the end of a phase or in StopAll and lives on as long as a handle
 * shares it. A routine cannot be destroyed while it runs, so stopping it then sets a flag that
 * ResumeOnce acts on when control returns.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace engine {

namespace detail {
struct RoutineEntry {
  std::coroutine_handle<Routine::promise_type> Handle;
  Ref<Component> Owner;
  // Tells a routine started without an owner from one whose owner is gone, as Owner tests false
  // for both.
  bool HasOwner = false;
  bool Done = false;
  bool Running = false;
  bool StopRequested = false;
};
}  // namespace detail

namespace {
using detail::RoutineEntry;
using Kind = detail::RoutineWait::Kind;
// The clock adds up float frame steps; a wait within this of its end is over (0.1 s six times is
// 0.6000000089 while 0.6f is 0.6000000238).
constexpr double kTimeEps = 1e-5;

// Never destroyed: a routine still waiting at exit (a looping sound) keeps its frame, which would
// otherwise be dropped unfinished by the list's destructor after the objects it refers to are gone.
std::vector<std::shared_ptr<RoutineEntry>>& Entries() {
  static auto* e = new std::vector<std::shared_ptr<RoutineEntry>>();
  return *e;
}

void Finish(RoutineEntry& e) {
  if (e.Done) return;
  // Marked done and detached before destroy, because destructors of the routine's locals run in
  // there and may stop this same routine again.
  e.Done = true;
  if (e.Handle) {
    auto h = e.Handle;
    e.Handle = {};
    h.destroy();
  }
}

void ResumeOnce(RoutineEntry& e) {
  e.Running = true;
  // Drops the old predicate with its captures; the next co_await fills in a new wait during
  // resume.
  e.Handle.promise().Wait = {};
  e.Handle.resume();
  e.Running = false;
  if (e.Handle.done() || e.StopRequested) Finish(e);
}

bool Ready(const detail::RoutineWait& w, bool endOfFramePhase) {
  // MinFrame is not consulted here, so an EndOfFrame awaited in the routine phase of frame 10 ends
  // in frame 10.
  if (w.WaitKind == Kind::EndOfFrame) return endOfFramePhase;
  if (endOfFramePhase) return false;
  // A wait from Make begun in frame 10 holds until frame 11, even for zero seconds. A task wait
  // leaves MinFrame at 0 and may end sooner.
  if (Time::FrameCount() < w.MinFrame) return false;
  switch (w.WaitKind) {
    case Kind::None:
    case Kind::Frame:
      return true;
    case Kind::GameTime:
      return Time::GameTime() + kTimeEps >= w.Until;
    case Kind::RealTime:
      return Time::UnscaledTime() + kTimeEps >= w.Until;
    case Kind::Until:
      return !w.Predicate || w.Predicate();
    default:
      return true;
  }
}

void ResumePhase(bool endOfFrame) {
  // Routines started during the pass wait for the next one. Entries are only erased after the pass,
  // so an entry stays alive while it runs even if the list grows.
  auto& entries = Entries();
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = entries[i].get();
    if (e->Done) continue;
    // Checked before the wait, so a routine whose owner is gone or inactive ends without being
    // resumed.
    if (e->HasOwner && (!e->Owner || !e->Owner->IsActiveAndEnabled())) {
      Finish(*e);
      continue;
    }
    if (!Ready(e->Handle.promise().Wait, endOfFrame)) continue;
    ResumeOnce(*e);
  }
  std::erase_if(entries, [](const std::shared_ptr<RoutineEntry>& e) { return e->Done; });
}

detail::RoutineWait Make(Kind k) {
  detail::RoutineWait w;
  w.WaitKind = k;
  w.MinFrame = Time::FrameCount() + 1;
  return w;
}
}  // namespace

// Called while the exception is being handled, so the bare throw raises it again to sort it by
// type. The coroutine then reaches its final suspend point, and ResumeOnce finishes it.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError("Unknown exception in a routine");
  }
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  Wait = Make(Kind::GameTime);
  // The deadline is absolute: 0.5 seconds awaited at 2.0 gives 2.5, however many frames lie
  // between.
  Wait.Until = Time::GameTime() + w.Seconds;
  return {};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  Wait = Make(Kind::RealTime);
  Wait.Until = Time::UnscaledTime() + w.Seconds;
  return {};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  Wait = Make(Kind::Frame);
  return {};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
  Wait = Make(Kind::EndOfFrame);
  return {};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  Wait = Make(Kind::Until);
  Wait.Predicate = std::move(w.Predicate);
  return {};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
  Wait = Make(Kind::Until);
  Wait.Predicate = [p = std::move(w.Predicate)] { return !p(); };
  return {};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
  Wait = Make(Kind::Until);
  // The copied handle keeps the entry alive after it leaves the list. An empty handle counts as
  // finished.
  Wait.Predicate = [other] { return !other.IsRunning(); };
  return {};
}

bool RoutineHandle::IsRunning() const { return _entry && !_entry->Done; }

RoutineHandle Routines::Start(Routine routine, Component* owner) {
  auto h = routine.Release();
  if (!h) return {};
  auto e = std::make_shared<RoutineEntry>();
  e->Handle = h;
  e->HasOwner = owner != nullptr;
  e->Owner = owner;
  if (owner && !owner->IsActiveAndEnabled()) {
    // Starting a routine on an inactive component does nothing.
    Debug::LogWarning("Coroutine couldn't be started because the component '{0}' is inactive", owner->GetName());
    // The body has not run a single line, since the coroutine starts suspended; this only frees
    // its frame.
    Finish(*e);
    return RoutineHandle(e);
  }
  // Listed before the first pass, so that StopAllOf and StopAll can find the routine when called
  // from inside it.
  Entries().push_back(e);
  ResumeOnce(*e);
  return RoutineHandle(e);
}

void Routines::Stop(const RoutineHandle& handle) {
  auto& e = handle.Entry();
  if (!e || e->Done) return;
  if (e->Running) {
    e->StopRequested = true;
    return;
  }
  Finish(*e);
}

void Routines::StopAllOf(const Component* owner) {
  auto& entries = Entries();
  // The size is read again each time, as destructors run by Finish may start routines and grow the
  // list.
  for (size_t i = 0; i < entries.size(); ++i) {
    RoutineEntry* e = entries[i].get();
    if (e->Done || !e->HasOwner) continue;
    Component* o = e->Owner.Get();
    // An entry whose owner reads as null is stopped too, whichever component was passed.
    if (o && o != owner) continue;
    if (e->Running)
      e->StopRequested = true;
    else
      Finish(*e);
  }
}

void Routines::ResumeFramePhase() { ResumePhase(false); }
void Routines::ResumeEndOfFramePhase() { ResumePhase(true); }
size_t Routines::RunningCount() {
  return static_cast<size_t>(std::count_if(Entries().begin(), Entries().end(), [](auto& e) { return !e->Done; }));
}
void Routines::StopAll() {
  // The copy keeps the loop valid if a destructor starts a routine; one started that way is not
  // stopped here.
  auto snapshot = Entries();
  for (auto& e : snapshot) {
    if (e->Running)
      e->StopRequested = true;
    else
      Finish(*e);
  }
  std::erase_if(Entries(), [](const std::shared_ptr<RoutineEntry>& e) { return e->Done; });
}

namespace {
// The parameters are copied into the coroutine frame, so the source outlives the Delay call that
// made it.
Routine DelayRoutine(float seconds, bool realtime, TaskSource<void> src) {
  if (realtime)
    co_await WaitForSecondsRealtime(seconds);
  else
    co_await WaitForSeconds(seconds);
  src.SetResult(Unit{});
}
}  // namespace

Task<void> Delay(float seconds) {
  TaskSource<void> src;
  // No owner, so disabling a component does not end the delay. Start runs up to the co_await at
  // once, so the time counts from this call.
  Routines::Start(DelayRoutine(seconds, false, src), nullptr);
  return src.GetTask();
}
Task<void> DelayRealtime(float seconds) {
  TaskSource<void> src;
  Routines::Start(DelayRoutine(seconds, true, src), nullptr);
  return src.GetTask();
}

}  // namespace engine
