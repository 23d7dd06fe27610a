#pragma once
// The parts of an absolute http(s) URL that the client needs.
#include <optional>
#include <string>

namespace http {

struct Url {
  std::string Scheme;  // "http" or "https", lower case
  std::string Host;    // without brackets for IPv6 literals
  int Port = 0;        // the scheme's default when the URL has none
  std::string Target;  // path and query, "/" when empty

  // scheme://host[:port] as the transport wants it.
  std::string Origin() const;
  bool IsLoopback() const;

  // Nothing for relative URLs, other schemes, user-info or a bad port.
  static std::optional<Url> Parse(const std::string& text);
};

}  // namespace http
