#include "platform/engine/Dispatcher.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>

#include "platform/engine/Debug.h"

namespace engine {
namespace {
struct Queue {
  std::mutex Mutex;
  std::deque<std::function<void()>> Items;
};
// Never destroyed: worker threads still finishing while the program exits post here too.
Queue& TheQueue() {
  static Queue* queue = new Queue();
  return *queue;
}
std::atomic<uint64_t> g_run{0};
}  // namespace

uint64_t detail::CurrentRun() { return g_run.load(); }
void detail::BeginNewRun() { ++g_run; }

void Dispatcher::Post(std::function<void()> fn) {
  auto& q = TheQueue();
  std::lock_guard lock(q.Mutex);
  q.Items.push_back(std::move(fn));
}

size_t Dispatcher::Drain() {
  // Chains of continuations finish in one frame, but a loop that keeps posting cannot hang it.
  constexpr size_t kMaxPerDrain = 100000;
  auto& q = TheQueue();
  size_t ran = 0;
  while (ran < kMaxPerDrain) {
    std::function<void()> fn;
    {
      std::lock_guard lock(q.Mutex);
      if (q.Items.empty()) break;
      fn = std::move(q.Items.front());
      q.Items.pop_front();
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
  auto& q = TheQueue();
  std::lock_guard lock(q.Mutex);
  return q.Items.size();
}

void Dispatcher::Clear() {
  // Dropping an item can queue more (a dropped coroutine ends its own task faulted and hands its
  // waiters on), so the queue is emptied outside the lock until nothing is left.
  constexpr int kMaxRounds = 100000;
  auto& q = TheQueue();
  for (int round = 0; round < kMaxRounds; ++round) {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard lock(q.Mutex);
      if (q.Items.empty()) return;
      dropped.swap(q.Items);
    }
  }
}

}  // namespace engine
