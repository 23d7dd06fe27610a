#pragma once
#include <string>
#include <string_view>

#include "platform/http/HttpRequest.h"

namespace http {

// Why no HTTP reply came back. None means the server answered (with any status).
enum class HttpError { None, InvalidRequest, Connection, Timeout, Read, Write, Tls, Other };

const char* HttpErrorName(HttpError error);

struct HttpResponse {
  int Status = 0;  // 0 when no reply came back
  std::string Body;
  Headers ResponseHeaders;
  HttpError Error = HttpError::None;
  std::string ErrorText;  // set for transport failures and for statuses of 400 and up

  // A 2xx reply.
  bool Ok() const { return Error == HttpError::None && Status >= 200 && Status < 300; }
  // The request never got an answer (refused, unreachable, timed out, cut off).
  bool IsTransportError() const { return Error != HttpError::None; }
  // The server answered with an error status.
  bool IsHttpError() const { return Error == HttpError::None && Status >= 400; }
  // Case-insensitive; empty when absent.
  std::string Header(std::string_view name) const;
};

}  // namespace http
