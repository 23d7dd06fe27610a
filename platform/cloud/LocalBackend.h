#pragma once
// The in-process backend: the request runs at once on the calling (main) thread; the reply is
// delivered through the main-thread queue, or after an injected latency on the engine's real-time
// clock, or as a time-out once the client's time-out has passed.
#include "platform/cloud/ICloudBackend.h"

namespace cloud {

class LocalCloudService;

class LocalBackend : public ICloudBackend {
 public:
  explicit LocalBackend(LocalCloudService& service) : _service(service) {}
  engine::Task<BackendReply> Send(const std::string& operation, const std::string& bearerToken,
                                  const engine::Json& body, double timeoutSeconds) override;

 private:
  LocalCloudService& _service;
};

}  // namespace cloud
