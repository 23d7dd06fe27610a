/*
 * Matches a sign-in token against a JSON list that is parsed afresh on each call, with nothing
 * kept between calls.
 */
#include "platform/cloud/GoogleTokenVerifier.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"

namespace cloud {
namespace {
// A missing or non-string member reads as empty, so callers need just one check.
std::string Text(const engine::Json& entry, const char* name) {
  auto it = entry.find(name);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<GoogleAccount> GoogleTokenVerifier::Verify(const std::string& idToken) {
  if (idToken.empty()) return std::nullopt;
  auto text = engine::Settings::GetString("google.identities", "[]");
  auto list = engine::json::Parse(text);
  // An unset setting falls back to "[]" and gets past this without the warning.
  if (!list || !list->is_array()) {
    engine::Debug::LogWarning("Setting google.identities is not a JSON array; no Google token is valid");
    return std::nullopt;
  }
  for (auto& entry : *list) {
    if (!entry.is_object()) continue;
    auto token = Text(entry, "IdToken");
    auto userId = Text(entry, "UserId");
    // Entries lacking a token or user id are skipped; of duplicates, the first listed wins.
    if (token.empty() || userId.empty() || token != idToken) continue;
    return GoogleAccount{userId, Text(entry, "Email"), Text(entry, "DisplayName")};
  }
  return std::nullopt;
}

}  // namespace cloud
