#pragma once
// Sign-in to the cloud player services. A completed sign-in caches a credential on the device
// (CredentialStore), so a later anonymous sign-in resumes the same player, Google-linked or not,
// until it is signed out with clearCredentials. Every other request acts for the signed-in player.
#include <optional>
#include <string>

#include "platform/cloud/AuthResult.h"
#include "platform/cloud/PlayerInfo.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

namespace cloud {

class Authentication {
 public:
  // A live session is reused; otherwise the cached credential's player, or a new player.
  static engine::Task<AuthResult> SignInAnonymously();
  // The player of the Google account, created when the account has none. Refused while signed in.
  static engine::Task<AuthResult> SignInWithGoogle(const std::string& idToken);
  // Adds the Google account to the signed-in player; AccountAlreadyLinked when another player has it.
  static engine::Task<AuthResult> LinkWithGoogle(const std::string& idToken);
  static engine::Task<AuthResult> UnlinkGoogle();
  static engine::Task<AuthResult> GetPlayerInfo();
  // Ends the session. clearCredentials also forgets (and revokes) the cached credential, so the next
  // anonymous sign-in creates a new player.
  static void SignOut(bool clearCredentials = false);
  // Deletes the signed-in player's account (the service allows it only in its testing
  // environment); once deleted the device forgets the session and the cached credential.
  static engine::Task<AuthResult> DeleteAccount();

  static bool IsSignedIn();
  // The session ran out and could not be refreshed (or its time is up).
  static bool IsExpired();
  static bool SessionTokenExists();
  // The signed-in player's id, else the cached credential's, else "".
  static std::string PlayerId();
  // As of the last sign-in, link, unlink or player-info query.
  static std::optional<PlayerInfo> CachedPlayerInfo();

  static inline engine::Event<> SignedIn;
  static inline engine::Event<std::string> SignInFailed;
  static inline engine::Event<> SignedOut;
  static inline engine::Event<> Expired;
};

}  // namespace cloud
