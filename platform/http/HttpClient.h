#pragma once
// HTTP requests for game code. The I/O runs on a worker thread; the result comes back as a task
// completed on the main thread. Failures are values (status 0, an HttpError and a text), never
// exceptions. Tasks still in flight when the engine is reset are dropped, not completed.
#include <string>

#include "platform/engine/Task.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace http {

struct Timeouts {
  double ConnectSeconds = 10;
  double ReadSeconds = 30;
};

class HttpClient {
 public:
  static engine::Task<HttpResponse> Send(HttpRequest request);

  static engine::Task<HttpResponse> Get(const std::string& url, Headers headers = {}, Timeouts timeouts = {});
  // An application/x-www-form-urlencoded post with the fields in the given order.
  static engine::Task<HttpResponse> PostForm(const std::string& url, const FormFields& fields, Headers headers = {},
                                             Timeouts timeouts = {});
  static engine::Task<HttpResponse> PostJson(const std::string& url, std::string jsonText, Headers headers = {},
                                             Timeouts timeouts = {});

  // The same exchange on the calling thread (platform code that already runs off the main thread).
  static HttpResponse Perform(const HttpRequest& request) noexcept;
};

}  // namespace http
