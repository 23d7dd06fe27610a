/*
 * Reads secrets from the settings and masks them in text meant for logs. Get records each value of
 * four or more characters in a shared set guarded by a mutex; Redact first replaces those values
 * wherever they occur, then masks JSON members and form fields by name, which also covers secrets
 * that never went through Get.
 */
#include "platform/sdk/Secrets.h"

#include <algorithm>
#include <mutex>
#include <regex>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace sdk {
namespace {
std::mutex g_mutex;
std::set<std::string> g_values;

const char* kSecretNames =
    "token|access_token|refresh_token|password|client_secret|server_auth_token|idToken|sessionToken|refreshToken";

void EnsureResetHook() {
  static bool added = false;
  if (added) return;
  added = true;
  engine::Engine::AddResetHook([] { Secrets::Forget(); });
}
}  // namespace

Secret Secrets::Get(const std::string& settingKey, const std::string& defaultValue) {
  EnsureResetHook();
  auto value = engine::Settings::GetString(settingKey, defaultValue);
  // Shorter values are not recorded, as replacing them everywhere would garble ordinary text.
  if (value.size() >= 4) {
    std::lock_guard lock(g_mutex);
    g_values.insert(value);
  }
  return Secret(value);
}

std::string Secrets::Redact(std::string text) {
  {
    std::lock_guard lock(g_mutex);
    // Longest first, so a secret that contains another is replaced whole.
    std::vector<std::string> values(g_values.begin(), g_values.end());
    std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
    for (auto& v : values)
      for (size_t pos = text.find(v); pos != std::string::npos; pos = text.find(v, pos + 3))
        text.replace(pos, v.size(), "***");
  }
  static const std::regex jsonMember(std::string("(\"(?:") + kSecretNames + ")\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\"");
  // A field ends at the next '&': "a=1&token=xyz&b=2" becomes "a=1&token=***&b=2".
  static const std::regex formField(std::string("((?:^|[&?])(?:") + kSecretNames + ")=)[^&]*");
  text = std::regex_replace(text, jsonMember, "$1\"***\"");
  text = std::regex_replace(text, formField, "$1***");
  return text;
}

void Secrets::Forget() {
  std::lock_guard lock(g_mutex);
  g_values.clear();
}

}  // namespace sdk
