/*
 * Sends one named call with the player's session and sorts the reply into a FunctionResult.
 * Transport errors are settled first, then HTTP 200, whose body carries the function's own status,
 * and last the remaining HTTP statuses as failures.
 */
#include "platform/cloud/CloudFunctions.h"

#include "platform/cloud/CloudClient.h"

namespace cloud {

engine::Task<FunctionResult> CloudFunctions::Call(std::string name, engine::Json args) {
  auto& c = CloudClient::Get();
  engine::Json body = {{"name", name}, {"args", std::move(args)}};
  auto request = c.Request("functions/call", std::move(body), true);
  auto reply = co_await request;
  FunctionResult result;
  switch (reply.Error) {
    case BackendError::Timeout:
      result.Kind = FunctionError::Timeout;
      result.Status = FunctionResult::TimeoutStatus;
      result.Error = reply.ErrorText;
      co_return result;
    case BackendError::Unreachable:
    case BackendError::Malformed:
      result.Kind = FunctionError::RequestFailed;
      result.Error = reply.ErrorText;
      co_return result;
    case BackendError::None:
      break;
  }
  if (reply.Status == 200) {
    auto status = reply.Body.find("status");
    // The function's status is separate from the HTTP one: HTTP 200 with "status": 409 gives Kind
    // None and Status 409, so a caller has to look at both. Without an integer here the outcome is
    // unknown, which counts as a failed request.
    if (status == reply.Body.end() || !status->is_number_integer()) {
      result.Kind = FunctionError::RequestFailed;
      result.Error = "Malformed function reply";
      co_return result;
    }
    result.Kind = FunctionError::None;
    result.Status = status->get<int>();
    result.Reply = reply.Body.contains("reply") ? reply.Body["reply"] : engine::Json();
    auto replayed = reply.Body.find("replayed");
    result.Replayed = replayed != reply.Body.end() && replayed->is_boolean() && replayed->get<bool>();
    co_return result;
  }
  result.Status = reply.Status;
  result.Error = reply.Describe();
  result.Kind = reply.Status == 401 ? FunctionError::NotSignedIn : FunctionError::Failed;
  co_return result;
}

}  // namespace cloud
