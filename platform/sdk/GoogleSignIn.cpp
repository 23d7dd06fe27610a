/*
 * Answers sign-in calls from a list of accounts kept in the engine settings. Each call first
 * follows the scripted outcome, if there is one, and otherwise looks up the remembered account or
 * the configured one. Succeed records the user in the shared State, and Complete delivers the
 * result through the dispatcher. SignOut and Disconnect change what the next sign-in will find.
 */
#include "platform/sdk/GoogleSignIn.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"

namespace sdk {
namespace {
struct State {
  GoogleSignInConfiguration Configuration;
  std::optional<GoogleUser> SignedIn;
  std::string RememberedUserId;  // the account this device signed in with
  bool SignedOut = false;        // the device account no longer signs in silently
  GoogleScript Silent = GoogleScript::Default;
  GoogleScript Interactive = GoogleScript::Default;
  int SilentCount = 0, InteractiveCount = 0, SignOutCount = 0, DisconnectCount = 0;
};

State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { GoogleSignIn::Reset(); });
    return new State();
  }();
  return *s;
}

// A missing or non-string field reads as empty text instead of throwing.
std::string Text(const engine::Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Identities is read again on each lookup, so a changed setting takes effect at the next sign-in.
std::optional<GoogleUser> FindUser(const std::string& userId) {
  for (auto& u : GoogleSignIn::Identities())
    if (u.UserId == userId) return u;
  return std::nullopt;
}

engine::Task<GoogleSignInResult> Complete(GoogleSignInResult result) {
  engine::TaskSource<GoogleSignInResult> source;
  // Posting the result lets the caller receive the task and attach to it before it completes. The
  // lambda holds its own copies because the locals are gone by then.
  engine::Dispatcher::Post([source, result] { source.SetResult(result); });
  return source.GetTask();
}

// State changes at once, ahead of the posted completion, so SignedInUser already returns the user
// when the sign-in call returns.
GoogleSignInResult Succeed(const GoogleUser& user) {
  auto& s = S();
  s.SignedIn = user;
  s.RememberedUserId = user.UserId;
  s.SignedOut = false;
  return {GoogleSignInStatus::Success, user, {}};
}

GoogleSignInResult Fault(std::string message) {
  return {GoogleSignInStatus::Faulted, std::nullopt, {std::move(message)}};
}
}  // namespace

void GoogleSignIn::SetConfiguration(const GoogleSignInConfiguration& configuration) {
  S().Configuration = configuration;
}
const GoogleSignInConfiguration& GoogleSignIn::Configuration() { return S().Configuration; }

std::vector<GoogleUser> GoogleSignIn::Identities() {
  std::vector<GoogleUser> users;
  auto list = engine::json::Parse(engine::Settings::GetString("google.identities", "[]"));
  if (!list || !list->is_array()) {
    engine::Debug::LogWarning("Setting google.identities is not a JSON array; no Google accounts");
    return users;
  }
  for (auto& e : *list) {
    // Entries without a user id are skipped, which also means that looking up an empty id finds
    // nobody.
    if (!e.is_object() || Text(e, "UserId").empty()) continue;
    users.push_back(
        {Text(e, "UserId"), Text(e, "Email"), Text(e, "DisplayName"), Text(e, "IdToken"), Text(e, "ServerAuthCode")});
  }
  return users;
}

void GoogleSignIn::SetIdentities(const std::vector<GoogleUser>& identities) {
  engine::Json list = engine::Json::array();
  for (auto& u : identities)
    list.push_back({{"UserId", u.UserId},
                    {"Email", u.Email},
                    {"DisplayName", u.DisplayName},
                    {"IdToken", u.IdToken},
                    {"ServerAuthCode", u.ServerAuthCode}});
  engine::Settings::Set("google.identities", list.dump());
}

void GoogleSignIn::ScriptSilent(GoogleScript outcome) { S().Silent = outcome; }
void GoogleSignIn::ScriptInteractive(GoogleScript outcome) { S().Interactive = outcome; }

engine::Task<GoogleSignInResult> GoogleSignIn::SignInSilently() {
  auto& s = S();
  ++s.SilentCount;
  switch (s.Silent) {
    case GoogleScript::Throws:
      // Thrown straight from the call, so there is no task to wait on; the attempt has already
      // been counted.
      throw GoogleSignInError("Google sign-in could not start");
    case GoogleScript::Cancelled:
      return Complete({GoogleSignInStatus::Cancelled, std::nullopt, {}});
    case GoogleScript::Faulted:
      return Complete(Fault("Silent sign-in failed"));
    // A scripted success ignores an earlier sign-out and the google.account setting: it takes the
    // remembered account, or else the first identity.
    case GoogleScript::Success: {
      auto users = Identities();
      if (users.empty()) return Complete(Fault("No Google account on this device"));
      auto remembered = FindUser(s.RememberedUserId);
      return Complete(Succeed(remembered ? *remembered : users.front()));
    }
    case GoogleScript::Default:
      break;
  }
  // The remembered account goes before the setting, which matters only until the first success or
  // after Disconnect.
  std::string userId =
      s.RememberedUserId.empty() ? engine::Settings::GetString("google.account", "") : s.RememberedUserId;
  // After a sign-out no account is looked up, so the call faults until a successful sign-in clears
  // the flag.
  auto user = s.SignedOut ? std::nullopt : FindUser(userId);
  if (!user) return Complete(Fault("Sign in required"));
  return Complete(Succeed(*user));
}

engine::Task<GoogleSignInResult> GoogleSignIn::SignIn() {
  auto& s = S();
  ++s.InteractiveCount;
  switch (s.Interactive) {
    case GoogleScript::Throws:
      throw GoogleSignInError("Google sign-in could not start");
    case GoogleScript::Cancelled:
      return Complete({GoogleSignInStatus::Cancelled, std::nullopt, {}});
    case GoogleScript::Faulted:
      return Complete(Fault("Sign-in failed"));
    case GoogleScript::Success:
    // Success needs no handling of its own, since the default path succeeds whenever there is an
    // identity.
    case GoogleScript::Default:
      break;
  }
  auto users = Identities();
  if (users.empty()) return Complete({GoogleSignInStatus::Cancelled, std::nullopt, {}});
  std::string userId =
      s.RememberedUserId.empty() ? engine::Settings::GetString("google.account", "") : s.RememberedUserId;
  auto user = FindUser(userId);
  // An unknown or empty id falls back to the first identity. Succeed also clears SignedOut, so
  // silent sign-in works again.
  return Complete(Succeed(user ? *user : users.front()));
}

void GoogleSignIn::SignOut() {
  auto& s = S();
  ++s.SignOutCount;
  s.SignedIn.reset();
  // The remembered id stays, so the next interactive sign-in picks the same account if it is still
  // listed.
  s.SignedOut = true;
}

void GoogleSignIn::Disconnect() {
  auto& s = S();
  ++s.DisconnectCount;
  s.SignedIn.reset();
  // Unlike SignOut, this forgets the account, so the next interactive sign-in goes by the setting
  // or the first identity.
  s.RememberedUserId.clear();
  s.SignedOut = true;
}

std::optional<GoogleUser> GoogleSignIn::SignedInUser() { return S().SignedIn; }
int GoogleSignIn::SilentSignIns() { return S().SilentCount; }
int GoogleSignIn::InteractiveSignIns() { return S().InteractiveCount; }
int GoogleSignIn::SignOuts() { return S().SignOutCount; }
int GoogleSignIn::Disconnects() { return S().DisconnectCount; }

// Scripts, counters and the remembered account return to their defaults; the identities live in
// the settings and are not touched here.
void GoogleSignIn::Reset() { S() = State(); }

}  // namespace sdk
