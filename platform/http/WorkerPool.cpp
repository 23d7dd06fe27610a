/*
 * Runs queued jobs on threads started on demand. Run queues a job under the mutex and wakes a
 * waiting thread; Loop takes jobs in order and releases the mutex while one runs. Destruction lets
 * the queue drain before it joins the threads.
 */
#include "platform/http/WorkerPool.h"

#include <exception>

namespace http {

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool;
  return pool;
}

WorkerPool::WorkerPool(size_t maxThreads) : _maxThreads(maxThreads == 0 ? 1 : maxThreads) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (auto& t : _threads)
    if (t.joinable()) t.join();
}

void WorkerPool::Run(std::function<void()> job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    // Idle threads may already be needed for earlier jobs, so the whole queue is compared: one
    // idle and two queued starts another thread, if the cap allows.
    if (_idle < _jobs.size() && _threads.size() < _maxThreads) _threads.emplace_back([this] { Loop(); });
  }
  _wake.notify_one();
}

size_t WorkerPool::ThreadCount() const {
  std::lock_guard lock(_mutex);
  return _threads.size();
}

size_t WorkerPool::Busy() const {
  std::lock_guard lock(_mutex);
  return _jobs.size() + _running;
}

void WorkerPool::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    ++_idle;
    _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    --_idle;
    if (_jobs.empty()) return;  // stopping with nothing left to do
    auto job = std::move(_jobs.front());
    _jobs.pop_front();
    ++_running;
    lock.unlock();
    try {
      job();
    } catch (...) {
      // Jobs catch their own failures; nothing may escape a worker thread.
    }
    lock.lock();
    --_running;
  }
}

}  // namespace http
