#pragma once
#include <string>
#include <utility>
#include <vector>

namespace http {

using Headers = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod Method = HttpMethod::Get;
  std::string Url;
  Headers RequestHeaders;
  std::string Body;
  std::string ContentType;  // for posts
  // Seconds; a connection that is not made in time, or a reply that stops arriving for this long,
  // ends the request with HttpError::Timeout.
  double ConnectTimeoutSeconds = 10;
  double ReadTimeoutSeconds = 30;
};

}  // namespace http
