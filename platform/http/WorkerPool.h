#pragma once
// Threads for blocking I/O inside the platform layer. Jobs never touch game state: they hand their
// results to engine::Dispatcher. The pool grows when every thread is busy (up to a cap, after which
// jobs queue) and joins its threads when the program ends.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace http {

class WorkerPool {
 public:
  static WorkerPool& Shared();

  explicit WorkerPool(size_t maxThreads = 32);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run(std::function<void()> job);
  size_t ThreadCount() const;
  // Jobs queued or running: blocking I/O still out.
  size_t Busy() const;

 private:
  void Loop();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  std::vector<std::thread> _threads;
  size_t _idle = 0;
  size_t _running = 0;
  size_t _maxThreads;
  bool _stopping = false;
};

}  // namespace http
