/*
 * Builds the header list for a token kind, appends it to a request, and masks reply text before it
 * is logged. Tokens are read from the preferences on each call, so a request carries the value
 * stored at that moment.
 */
#include "services/OrbelFabHelpers.h"

#include <algorithm>
#include <regex>

#include "platform/engine/Application.h"
#include "platform/sdk/Secrets.h"
#include "records/PlayerPrefsManager.h"

namespace {
void AddOnce(http::Headers& headers, const std::string& name, const std::string& value) {
  const bool present = std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == name; });
  if (!present) headers.emplace_back(name, value);
}
}  // namespace

http::Headers OrbelFabHelpers::SetHeaders(OrbelFabManager::TokenType tokenType) {
  http::Headers headers;
  if (tokenType == OrbelFabManager::TokenType::User)
    AddOnce(headers, "Authorization", "Bearer " + PlayerPrefsManager::OrbelfabUserToken());
  else if (tokenType == OrbelFabManager::TokenType::Server)
    AddOnce(headers, "Authorization", "Bearer " + PlayerPrefsManager::OrbelfabServerToken());
  AddOnce(headers, "Accept", "application/json");
  AddOnce(headers, "client_version", engine::Application::Version());
  return headers;
}

void OrbelFabHelpers::SetRequestHeaders(http::HttpRequest& request, const http::Headers* headers) {
  if (!headers) return;
  for (const auto& h : *headers) request.RequestHeaders.push_back(h);
}

std::string OrbelFabHelpers::RedactBody(const std::string& body) {
  // Group 1 keeps the key, colon and spacing. The value pattern steps over escaped quotes, so
  // "email": "a\"b" becomes "email": "***" with no tail of the value left behind.
  static const std::regex personal("(\"(?:email|pay_id)\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\"");
  return std::regex_replace(sdk::Secrets::Redact(body), personal, "$1\"***\"");
}
