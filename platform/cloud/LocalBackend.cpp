/*
 * Runs a request on the in-process service and completes a task with its reply later, so the
 * caller sees the same asynchronous behaviour as with a remote server. A plain response is posted
 * or delayed on the engine's clock. A response with a Finish step sends that step to a worker and
 * races its answer against the client's time-out; the shared answered flag lets one of the two
 * complete the task.
 */
#include "platform/cloud/LocalBackend.h"

#include <atomic>
#include <memory>

#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/http/WorkerPool.h"

namespace cloud {

namespace {
// Counts engine resets. A worker's answer carries the count from when it was sent, and is dropped
// if a reset came in between.
std::atomic<uint64_t> g_epoch{0};

void EnsureResetHook() {
  // The static initializer runs once, so repeated sends add a single hook.
  static bool installed = [] {
    engine::Engine::AddResetHook([] { ++g_epoch; });
    return true;
  }();
  (void)installed;
}

BackendReply ReplyOf(const ServiceResponse& response) {
  BackendReply reply;
  if (response.Unreachable) {
    reply.Error = BackendError::Unreachable;
    reply.ErrorText = "Service unreachable";
  } else {
    reply.Status = response.Status;
    reply.Body = response.Body;
  }
  return reply;
}

BackendReply TimedOut() {
  BackendReply reply;
  reply.Error = BackendError::Timeout;
  reply.ErrorText = "Request timed out";
  return reply;
}
}  // namespace

engine::Task<BackendReply> LocalBackend::Send(const std::string& operation, const std::string& bearerToken,
                                              const engine::Json& body, double timeoutSeconds) {
  ServiceResponse response = _service.Begin(operation, bearerToken, body);
  engine::TaskSource<BackendReply> source;
  if (response.Finish) {
    // A call to a partner after the commit: off the main thread, answered through the main-thread
    // queue, or as a time-out when the client's time-out passes first.
    EnsureResetHook();
    // Shared by the posted answer and the timer below. Whichever comes first sets it, and the
    // other returns without touching the task.
    auto answered = std::make_shared<bool>(false);
    uint64_t epoch = g_epoch.load();
    bool timesOut = response.TimedOut;
    http::WorkerPool::Shared().Run([source, answered, epoch, timesOut, finish = std::move(response.Finish)]() {
      BackendReply reply = ReplyOf(finish());
      engine::Dispatcher::Post([source, answered, epoch, timesOut, reply = std::move(reply)]() mutable {
        if (epoch != g_epoch.load() || *answered) return;
        *answered = true;
        // With an injected time-out the step has still run and its effects stay; just the answer
        // is replaced.
        source.SetResult(timesOut ? TimedOut() : std::move(reply));
      });
    });
    if (timeoutSeconds > 0)
      engine::DelayRealtime(static_cast<float>(timeoutSeconds)).Then([source, answered](const engine::Unit&) {
        if (*answered) return;
        *answered = true;
        source.SetResult(TimedOut());
      });
    return source.GetTask();
  }
  BackendReply reply = ReplyOf(response);
  double wait = response.LatencySeconds;
  // With a time-out of 5, a latency of 8 gives a time-out after 5 seconds, while a latency of 3
  // gives the reply after 3. The service has already done its work in both cases.
  if (response.TimedOut || (timeoutSeconds > 0 && wait >= timeoutSeconds)) {
    reply = TimedOut();
    wait = timeoutSeconds;
  }
  if (wait > 0) {
    engine::DelayRealtime(static_cast<float>(wait)).Then([source, reply](const engine::Unit&) {
      source.SetResult(reply);
    });
  } else {
    // Even an immediate reply goes through the queue, so the task is not completed inside Send,
    // before the caller has it.
    engine::Dispatcher::Post([source, reply = std::move(reply)]() mutable { source.SetResult(std::move(reply)); });
  }
  return source.GetTask();
}

}  // namespace cloud
