#pragma once
// Secrets the game needs (backend passwords, client secrets, keys): read from settings, where a
// deployment puts its own values, with the built-in value only as the default. Values handed out
// here are remembered so that Redact can take them out of any text that is about to be logged.
#include <string>

#include "platform/sdk/Secret.h"

namespace sdk {

class Secrets {
 public:
  static Secret Get(const std::string& settingKey, const std::string& defaultValue);
  // The text with every secret handed out by Get, and the values of secret members and form fields
  // (token, access_token, refresh_token, password, client_secret, server_auth_token, idToken,
  // sessionToken, refreshToken), replaced by "***".
  static std::string Redact(std::string text);
  static void Forget();
};

}  // namespace sdk
