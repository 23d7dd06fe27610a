#pragma once
// The main-thread queue. Worker threads (I/O inside platform/) post here; the main loop drains it in
// the routine phase, so every continuation of game code runs on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

namespace detail {
// Engine resets so far: a task remembers the run it was made in.
uint64_t CurrentRun();
void BeginNewRun();
}  // namespace detail

class Dispatcher {
 public:
  // Thread-safe.
  static void Post(std::function<void()> fn);
  // Runs what was queued, including work queued while draining, up to a bound per call.
  static size_t Drain();
  static size_t Pending();
  // Drops what was queued without running it. A coroutine waiting in a dropped continuation is
  // destroyed, and whatever waited on it in turn.
  static void Clear();
};

}  // namespace engine
