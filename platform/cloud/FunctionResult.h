#pragma once
// The client's view of one server-side function call.
//   Kind None: the function answered; Status is its code (200, or a refusal such as 409) and Reply
//              its JSON reply.
//   Timeout:   no answer in time (Status 666); the call may have been applied on the server.
//   RequestFailed, NotSignedIn, Failed: no answer (Status 0, 401, or the server's error status).
#include <string>

#include "platform/engine/Json.h"

namespace cloud {

enum class FunctionError { None, Timeout, RequestFailed, NotSignedIn, Failed };

struct FunctionResult {
  static constexpr int TimeoutStatus = 666;

  int Status = 0;
  engine::Json Reply;
  std::string Error;
  FunctionError Kind = FunctionError::RequestFailed;
  // The stored answer of an earlier call with the same key: it applied nothing now.
  bool Replayed = false;

  bool Answered() const { return Kind == FunctionError::None; }
  bool IsSuccess() const { return Kind == FunctionError::None && Status == 200; }
  bool IsTimeout() const { return Kind == FunctionError::Timeout; }
};

}  // namespace cloud
