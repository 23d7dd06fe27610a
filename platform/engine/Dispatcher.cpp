#include "platform/engine/Dispatcher.h"

#include <deque>
#include <exception>
#include <mutex>

#include "platform/engine/Debug.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
}  // namespace

void Dispatcher::Post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

size_t Dispatcher::Drain() {
  // Chains of continuations finish in one frame, but a loop that keeps posting cannot hang it.
  constexpr size_t kMaxPerDrain = 100000;
  size_t ran = 0;
  while (ran < kMaxPerDrain) {
    std::function<void()> fn;
    {
      std::lock_guard lock(g_mutex);
      if (g_queue.empty()) break;
      fn = std::move(g_queue.front());
      g_queue.pop_front();
    }
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("Unknown exception in a main-thread continuation");
    }
    ++ran;
  }
  return ran;
}

size_t Dispatcher::Pending() {
  std::lock_guard lock(g_mutex);
  return g_queue.size();
}

void Dispatcher::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace engine
