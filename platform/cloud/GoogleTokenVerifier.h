#pragma once
// Checks a Google ID token against the Google sign-in stand-in's identities. Both read the setting
// "google.identities": a JSON array of {"UserId", "Email", "DisplayName", "IdToken",
// "ServerAuthCode"}. A token is valid when an identity carries exactly that ID token; the
// identity's user id is then the Google subject. Tokens are never logged.
#include <optional>
#include <string>

namespace cloud {

struct GoogleAccount {
  std::string UserId;
  std::string Email;
  std::string DisplayName;
};

class GoogleTokenVerifier {
 public:
  static std::optional<GoogleAccount> Verify(const std::string& idToken);
};

}  // namespace cloud
