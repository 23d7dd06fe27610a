#pragma once
// The main-thread queue. Worker threads (I/O inside platform/) post here; the main loop drains it in
// the routine phase, so every continuation of game code runs on the main thread.
#include <cstddef>
#include <functional>

namespace engine {

class Dispatcher {
 public:
  // Thread-safe.
  static void Post(std::function<void()> fn);
  // Runs what was queued, including work queued while draining, up to a bound per call.
  static size_t Drain();
  static size_t Pending();
  static void Clear();
};

}  // namespace engine
