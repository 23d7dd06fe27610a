#pragma once
// The backend of a separate cloud-server: POST <base>/v1/<operation> with a JSON body and the
// session as a bearer token.
#include <string>

#include "platform/cloud/ICloudBackend.h"

namespace cloud {

class HttpBackend : public ICloudBackend {
 public:
  explicit HttpBackend(std::string baseUrl);
  engine::Task<BackendReply> Send(const std::string& operation, const std::string& bearerToken,
                                  const engine::Json& body, double timeoutSeconds) override;

 private:
  std::string _baseUrl;
};

}  // namespace cloud
