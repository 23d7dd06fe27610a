/*
 * Splits an absolute http or https URL into scheme, host, port and request target, and builds the
 * origin string back from those parts. Parse works from left to right and gives up at the first
 * part it can't accept, so a returned Url has a non-empty host, a port from 1 to 65535 and a
 * target starting with a slash.
 */
#include "platform/http/Url.h"

#include <algorithm>
#include <cctype>

namespace http {

std::string Url::Origin() const {
  // Brackets keep the colons of an IPv6 host apart from the port: "::1" with port 80 gives
  // "[::1]:80".
  std::string host = Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
  return Scheme + "://" + host + ":" + std::to_string(Port);
}

bool Url::IsLoopback() const { return Host == "localhost" || Host == "::1" || Host.rfind("127.", 0) == 0; }

std::optional<Url> Url::Parse(const std::string& text) {
  auto sep = text.find("://");
  if (sep == std::string::npos || sep == 0) return std::nullopt;
  Url u;
  u.Scheme = text.substr(0, sep);
  std::transform(u.Scheme.begin(), u.Scheme.end(), u.Scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (u.Scheme != "http" && u.Scheme != "https") return std::nullopt;
  size_t authorityStart = sep + 3;
  size_t authorityEnd = text.find_first_of("/?#", authorityStart);
  std::string authority = text.substr(
      authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  std::string portText;
  if (authority[0] == '[') {
    auto close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    u.Host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      portText = authority.substr(close + 2);
    }
  } else {
    auto colon = authority.rfind(':');
    if (colon != std::string::npos) {
      u.Host = authority.substr(0, colon);
      portText = authority.substr(colon + 1);
    } else {
      u.Host = authority;
    }
  }
  if (u.Host.empty()) return std::nullopt;
  for (char c : u.Host)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return std::nullopt;
  if (!portText.empty()) {
    // Five digits at most keep stoi within range; 99999 gets through here and is refused by the
    // range check.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), ::isdigit)) return std::nullopt;
    u.Port = std::stoi(portText);
    if (u.Port <= 0 || u.Port > 65535) return std::nullopt;
  } else {
    u.Port = u.Scheme == "https" ? 443 : 80;
  }
  if (authorityEnd == std::string::npos) {
    u.Target = "/";
  } else {
    u.Target = text.substr(authorityEnd);
    auto hash = u.Target.find('#');
    if (hash != std::string::npos) u.Target.erase(hash);
    if (u.Target.empty() || u.Target[0] != '/') u.Target.insert(0, "/");
  }
  // Spaces separate the fields of an HTTP request line and line breaks end it, so neither may
  // appear in the target.
  for (char c : u.Target)
    if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return std::nullopt;
  return u;
}

}  // namespace http
