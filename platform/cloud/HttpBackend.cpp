/*
 * Posts a cloud operation as JSON to a server and turns what comes back into a BackendReply. Send
 * builds the URL and serializes the body before the coroutine SendAsync starts, which adds the
 * headers and awaits the response. FromHttp then sorts the outcome into a transport error, a body
 * that is no JSON object, or a reply with status and body.
 */
#include "platform/cloud/HttpBackend.h"

#include <algorithm>

#include "platform/http/HttpClient.h"

namespace cloud {
namespace {
BackendReply FromHttp(const http::HttpResponse& response) {
  BackendReply reply;
  if (response.IsTransportError()) {
    reply.Error = response.Error == http::HttpError::Timeout ? BackendError::Timeout : BackendError::Unreachable;
    reply.ErrorText = response.Error == http::HttpError::Timeout ? "Request timed out" : response.ErrorText;
    return reply;
  }
  reply.Status = response.Status;
  auto body = engine::json::Parse(response.Body);
  if (!body || !body->is_object()) {
    reply.Error = BackendError::Malformed;
    reply.ErrorText = "Malformed reply from the cloud server (HTTP " + std::to_string(response.Status) + ")";
    return reply;
  }
  reply.Body = std::move(*body);
  // This one status and code pair counts as unreachable, though status and body stay filled in.
  // Another 503, such as one with code "FetchFailed", remains an ordinary reply.
  if (reply.Status == 503 && reply.Code() == "Unavailable") {
    reply.ErrorText = reply.Describe();
    reply.Error = BackendError::Unreachable;
  }
  return reply;
}

// The texts are taken by value because a coroutine keeps its own parameters across co_await, while
// the references given to Send may be gone by then.
engine::Task<BackendReply> SendAsync(std::string url, std::string bearerToken, std::string body, double timeout) {
  http::Headers headers = {{"Accept", "application/json"}};
  if (!bearerToken.empty()) headers.emplace_back("Authorization", "Bearer " + bearerToken);
  // The first limit is capped at 10: a timeout of 30 gives 10 and 30, one of 4 gives 4 and 4.
  http::Timeouts timeouts{std::min(timeout, 10.0), timeout};
  auto request = http::HttpClient::PostJson(url, std::move(body), std::move(headers), timeouts);
  auto response = co_await request;
  co_return FromHttp(response);
}
}  // namespace

HttpBackend::HttpBackend(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {
  while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
}

engine::Task<BackendReply> HttpBackend::Send(const std::string& operation, const std::string& bearerToken,
                                             const engine::Json& body, double timeoutSeconds) {
  return SendAsync(_baseUrl + "/v1/" + operation, bearerToken, body.dump(), timeoutSeconds);
}

}  // namespace cloud
