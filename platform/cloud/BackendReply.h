#pragma once
// One answer of the cloud backend as the client sees it: an HTTP-style status and a JSON body, or a
// transport failure (Status 0).
#include <string>

#include "platform/engine/Json.h"

namespace cloud {

enum class BackendError { None, Timeout, Unreachable, Malformed };

struct BackendReply {
  int Status = 0;
  engine::Json Body = engine::Json::object();
  BackendError Error = BackendError::None;
  std::string ErrorText;

  bool Ok() const { return Error == BackendError::None && Status == 200; }
  // The service's error code ("SessionExpired", "AccountAlreadyLinked", ...), empty when none.
  std::string Code() const {
    auto it = Body.is_object() ? Body.find("code") : Body.end();
    return Body.is_object() && it != Body.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  // The failure as one line of text.
  std::string Describe() const {
    if (Error != BackendError::None) return ErrorText;
    auto it = Body.is_object() ? Body.find("error") : Body.end();
    if (Body.is_object() && it != Body.end() && it->is_string()) return it->get<std::string>();
    return "HTTP " + std::to_string(Status);
  }
};

}  // namespace cloud
