#include "platform/cloud/LocalBackend.h"

#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Dispatcher.h"

namespace cloud {

engine::Task<BackendReply> LocalBackend::Send(const std::string& operation, const std::string& bearerToken,
                                              engine::Json body, double timeoutSeconds) {
  ServiceResponse response = _service.Handle(operation, bearerToken, body);
  BackendReply reply;
  if (response.Unreachable) {
    reply.Error = BackendError::Unreachable;
    reply.ErrorText = "Service unreachable";
  } else {
    reply.Status = response.Status;
    reply.Body = std::move(response.Body);
  }
  double wait = response.LatencySeconds;
  if (response.TimedOut || (timeoutSeconds > 0 && wait >= timeoutSeconds)) {
    reply = BackendReply{};
    reply.Error = BackendError::Timeout;
    reply.ErrorText = "Request timed out";
    wait = timeoutSeconds;
  }
  engine::TaskSource<BackendReply> source;
  if (wait > 0) {
    engine::DelayRealtime(static_cast<float>(wait)).Then([source, reply](const engine::Unit&) {
      source.SetResult(reply);
    });
  } else {
    engine::Dispatcher::Post([source, reply = std::move(reply)]() mutable { source.SetResult(std::move(reply)); });
  }
  return source.GetTask();
}

}  // namespace cloud
