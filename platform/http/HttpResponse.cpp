/*
 * Turns transport error codes into names and looks up reply headers without regard to letter case.
 */
#include "platform/http/HttpResponse.h"

#include <cctype>

namespace http {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None:
      return "None";
    case HttpError::InvalidRequest:
      return "InvalidRequest";
    case HttpError::Connection:
      return "Connection";
    case HttpError::Timeout:
      return "Timeout";
    case HttpError::Read:
      return "Read";
    case HttpError::Write:
      return "Write";
    case HttpError::Tls:
      return "Tls";
    case HttpError::Other:
      return "Other";
  }
  // Reached when the value matches no enumerator, such as an integer cast to HttpError.
  return "Other";
}

// Scans in stored order, so the first of several equal names wins; a header stored with an empty
// value looks like an absent one.
std::string HttpResponse::Header(std::string_view name) const {
  for (auto& [k, v] : ResponseHeaders) {
    if (k.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return v;
  }
  return {};
}

}  // namespace http
