#pragma once
// Where client requests go: the in-process local service or cloud-server over HTTP. Replies arrive
// on the main thread; a reply that takes longer than timeoutSeconds ends as BackendError::Timeout.
#include <string>

#include "platform/cloud/BackendReply.h"
#include "platform/engine/Task.h"

namespace cloud {

class ICloudBackend {
 public:
  virtual ~ICloudBackend() = default;
  // The body is read before Send returns (sent as text, or handed to the local service), so the
  // caller's copy serves a repeat too.
  virtual engine::Task<BackendReply> Send(const std::string& operation, const std::string& bearerToken,
                                          const engine::Json& body, double timeoutSeconds) = 0;
};

}  // namespace cloud
