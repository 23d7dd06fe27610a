#pragma once
// Stand-in for the Google sign-in plugin. Its accounts come from a test fixture (SetIdentities) or
// the setting "google.identities": a JSON array of {"UserId", "Email", "DisplayName", "IdToken",
// "ServerAuthCode"}. The cloud service checks ID tokens against the same list, so a token is only
// good when it belongs to one of these identities.
//
// Silent sign-in succeeds for the account this device signed in with before (or the setting
// "google.account", a user id) until sign-out; otherwise it faults. Interactive sign-in picks that
// account, or the first identity, and is cancelled when there is none. Tests script outcomes,
// including a sign-in that throws when started. Completions arrive on the main thread.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Task.h"

namespace sdk {

struct GoogleUser {
  std::string UserId;
  std::string Email;
  std::string DisplayName;
  std::string IdToken;
  std::string ServerAuthCode;
};

struct GoogleSignInConfiguration {
  std::string WebClientId;
  bool UseGameSignIn = false;
  bool RequestIdToken = true;
  bool RequestAuthCode = true;
  bool RequestEmail = true;
  bool RequestProfile = true;
  bool ForceTokenRefresh = false;
  bool HidePopups = false;
};

enum class GoogleSignInStatus { Success, Cancelled, Faulted };

struct GoogleSignInResult {
  GoogleSignInStatus Status = GoogleSignInStatus::Faulted;
  std::optional<GoogleUser> User;
  std::vector<std::string> InnerErrors;  // messages of a faulted sign-in
};

// Thrown by SignIn/SignInSilently when the plugin refuses to start (scripted Throws).
class GoogleSignInError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class GoogleScript { Default, Success, Cancelled, Faulted, Throws };

class GoogleSignIn {
 public:
  static void SetConfiguration(const GoogleSignInConfiguration& configuration);
  static const GoogleSignInConfiguration& Configuration();

  static engine::Task<GoogleSignInResult> SignInSilently();
  static engine::Task<GoogleSignInResult> SignIn();
  static void SignOut();
  static void Disconnect();
  static std::optional<GoogleUser> SignedInUser();

  // The stand-in's accounts; SetIdentities also publishes them to the setting the cloud reads.
  static std::vector<GoogleUser> Identities();
  static void SetIdentities(const std::vector<GoogleUser>& identities);
  // Outcome of the following silent / interactive sign-ins (Default: the behaviour above).
  static void ScriptSilent(GoogleScript outcome);
  static void ScriptInteractive(GoogleScript outcome);

  static int SilentSignIns();
  static int InteractiveSignIns();
  static int SignOuts();
  static int Disconnects();
  static void Reset();
};

}  // namespace sdk
