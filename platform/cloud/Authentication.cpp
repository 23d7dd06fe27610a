/*
 * Turns sign-in, account and sign-out calls into requests through CloudClient, and the replies
 * into AuthResult values. Both sign-ins end in FinishSignIn, where AcceptSession stores the
 * session and the credential; link, unlink and the player query share PlayerRequest. The
 * coroutines note CloudClient's Generation before they wait and give up if it has changed, because
 * a Reset has then cleared the state they would write to. SignedIn and SignedOut are raised after
 * that state is updated, so handlers see the new situation.
 */
#include "platform/cloud/Authentication.h"

#include "platform/cloud/CloudClient.h"
#include "platform/cloud/CredentialStore.h"
#include "platform/engine/Debug.h"

namespace cloud {
namespace {
// The order matters: a transport failure or a 5xx status is RequestFailed whatever code the body
// carries, so a 503 is not taken for a refusal. Other failures without the AccountAlreadyLinked
// code count as Authentication.
AuthResult Failure(const BackendReply& reply) {
  AuthResult r;
  r.Message = reply.Describe();
  if (reply.Error != BackendError::None || reply.Status >= 500)
    r.Error = AuthError::RequestFailed;
  else if (reply.Code() == "AccountAlreadyLinked")
    r.Error = AuthError::AccountAlreadyLinked;
  else
    r.Error = AuthError::Authentication;
  return r;
}

// For refusals decided on the device, mostly before a request is made. These early ones do not
// raise SignInFailed; only FinishSignIn does.
AuthResult Refused(std::string message) {
  AuthResult r;
  r.Error = AuthError::Authentication;
  r.Message = std::move(message);
  return r;
}

AuthResult Succeeded(const PlayerInfo& info) {
  AuthResult r;
  r.Ok = true;
  r.Player = info;
  return r;
}

// Applies a sign-in reply and raises the matching event.
AuthResult FinishSignIn(const BackendReply& reply) {
  auto& c = CloudClient::Get();
  // AcceptSession runs only for a successful reply, and returns false without changing anything
  // when the player id or a token is missing.
  if (reply.Ok() && c.AcceptSession(reply.Body)) {
    Authentication::SignedIn.Raise();
    return Succeeded(*c.Player);
  }
  AuthResult r = reply.Ok() ? Refused("Malformed sign-in reply") : Failure(reply);
  Authentication::SignInFailed.Raise(r.Message);
  return r;
}

engine::Task<AuthResult> PlayerRequest(std::string operation, engine::Json body) {
  auto& c = CloudClient::Get();
  if (c.State != ServicesState::Initialized) co_return Refused("Cloud services are not initialised");
  if (c.SessionToken.empty()) co_return Refused("No player is signed in");
  uint64_t generation = c.Generation;
  auto request = c.Request(operation, std::move(body), true);
  auto reply = co_await request;
  // A reply from before a Reset must not fill in the player of the client that was set up since.
  if (generation != c.Generation) co_return Failure(CloudClient::NotInitialized());
  if (!reply.Ok()) co_return Failure(reply);
  // Replaces the cached player, so CachedPlayerInfo shows a link or unlink at once.
  c.Player = CloudClient::ParsePlayerInfo(reply.Body.contains("player") ? reply.Body["player"] : engine::Json());
  co_return Succeeded(*c.Player);
}
}  // namespace

engine::Task<AuthResult> Authentication::SignInAnonymously() {
  auto& c = CloudClient::Get();
  if (c.State != ServicesState::Initialized) co_return Refused("Cloud services are not initialised");
  // An expired session does not count as live: it falls through and signs in again with the stored
  // credential.
  if (IsSignedIn() && !IsExpired()) co_return Succeeded(c.Player.value_or(PlayerInfo{c.PlayerId, {}, {}}));
  uint64_t generation = c.Generation;
  engine::Json body = {{"environment", c.Environment}};
  auto credential = CredentialStore::Load(c.Environment);
  if (credential) body["refreshToken"] = credential->RefreshToken;
  auto request = c.Request("auth/anonymous", body, false);
  auto reply = co_await request;
  if (generation != c.Generation) co_return Failure(CloudClient::NotInitialized());
  // Only an explicit refusal of a credential that was sent leads here. A timeout or a server error
  // keeps the credential, so being offline does not cost the player their account.
  if (credential && reply.Status == 401 && reply.Code() == "InvalidCredentials") {
    // The cached credential was revoked: start as a new player rather than never signing in.
    engine::Debug::LogWarning("Cached cloud credentials were refused; signing in as a new player");
    CredentialStore::Clear(c.Environment);
    // Otherwise the second attempt would carry the same refused token.
    body.erase("refreshToken");
    auto fresh = c.Request("auth/anonymous", body, false);
    reply = co_await fresh;
    if (generation != c.Generation) co_return Failure(CloudClient::NotInitialized());
  }
  co_return FinishSignIn(reply);
}

engine::Task<AuthResult> Authentication::SignInWithGoogle(const std::string& idToken) {
  auto& c = CloudClient::Get();
  if (c.State != ServicesState::Initialized) co_return Refused("Cloud services are not initialised");
  // Stricter than the anonymous sign-in: even an expired session refuses until SignOut has cleared
  // its token.
  if (IsSignedIn()) co_return Refused("The player is already signed in");
  uint64_t generation = c.Generation;
  engine::Json body = {{"environment", c.Environment}, {"idToken", idToken}};
  auto request = c.Request("auth/google", std::move(body), false);
  auto reply = co_await request;
  if (generation != c.Generation) co_return Failure(CloudClient::NotInitialized());
  co_return FinishSignIn(reply);
}

engine::Task<AuthResult> Authentication::LinkWithGoogle(const std::string& idToken) {
  // The token is copied into the JSON body here, so the caller's string need not outlive this
  // call.
  return PlayerRequest("auth/link", {{"idToken", idToken}});
}

engine::Task<AuthResult> Authentication::UnlinkGoogle() { return PlayerRequest("auth/unlink", engine::Json::object()); }

engine::Task<AuthResult> Authentication::GetPlayerInfo() {
  return PlayerRequest("auth/player", engine::Json::object());
}

engine::Task<AuthResult> Authentication::DeleteAccount() {
  auto& c = CloudClient::Get();
  if (c.State != ServicesState::Initialized) co_return Refused("Cloud services are not initialised");
  if (c.SessionToken.empty()) co_return Refused("No player is signed in");
  uint64_t generation = c.Generation;
  // Copied before ForgetSession clears the player, because the result reports who was deleted.
  PlayerInfo deleted = c.Player.value_or(PlayerInfo{c.PlayerId, {}, {}});
  auto request = c.Request("auth/delete", engine::Json::object(), true);
  auto reply = co_await request;
  if (generation != c.Generation) co_return Failure(CloudClient::NotInitialized());
  if (!reply.Ok()) {
    engine::Debug::LogWarning("Account deletion refused: {0}", reply.Describe());
    co_return Failure(reply);
  }
  // Reached only once the service has confirmed; a refused deletion leaves session and credential
  // in place. PlayerId is cleared separately because ForgetSession keeps it, and the event comes
  // last so that handlers find no player.
  c.ForgetSession();
  CredentialStore::Clear(c.Environment);
  c.PlayerId.clear();
  SignedOut.Raise();
  co_return Succeeded(deleted);
}

void Authentication::SignOut(bool clearCredentials) {
  auto& c = CloudClient::Get();
  // Read before ForgetSession empties the token; without it SignedOut could not be limited to a
  // session that really ended.
  bool wasSignedIn = !c.SessionToken.empty();
  if (c.Backend && c.State == ServicesState::Initialized) {
    engine::Json body = engine::Json::object();
    if (clearCredentials) {
      // The credential must be loaded before it is cleared below, since the service needs its
      // refresh token to revoke it.
      if (auto credential = CredentialStore::Load(c.Environment)) {
        body["refreshToken"] = credential->RefreshToken;
        body["revokeCredentials"] = true;
      }
    }
    // Fire and forget: the session ends on the device whatever the server hears.
    c.Send("auth/signout", c.SessionToken, body);
  }
  c.ForgetSession();
  // Without clearCredentials the stored credential and PlayerId remain, so the same player can be
  // resumed later.
  if (clearCredentials) {
    CredentialStore::Clear(c.Environment);
    c.PlayerId.clear();
  }
  if (wasSignedIn) SignedOut.Raise();
}

bool Authentication::IsSignedIn() { return !CloudClient::Get().SessionToken.empty(); }

bool Authentication::IsExpired() {
  auto& c = CloudClient::Get();
  // The flag is set by CloudClient::Request when a renewal fails. Without it the device clock
  // decides, and the exact moment of ExpiresAt already counts as expired.
  if (c.Expired) return true;
  return IsSignedIn() && engine::DateTime::UtcNow() >= c.ExpiresAt;
}

bool Authentication::SessionTokenExists() {
  auto& c = CloudClient::Get();
  // Asks for the stored credential, not the live session, so it can be true after a plain SignOut.
  // The environment is empty after a Reset, and there is then nothing to look up.
  return !c.Environment.empty() && CredentialStore::Load(c.Environment).has_value();
}

std::string Authentication::PlayerId() {
  auto& c = CloudClient::Get();
  if (!c.PlayerId.empty()) return c.PlayerId;
  if (c.Environment.empty()) return {};
  auto credential = CredentialStore::Load(c.Environment);
  return credential ? credential->PlayerId : std::string();
}

std::optional<PlayerInfo> Authentication::CachedPlayerInfo() { return CloudClient::Get().Player; }

}  // namespace cloud
