/*
 * Takes the client through signing in, out, linking and expiry against a local and an HTTP
 * backend. A sign-in leaves a credential on the device; later sign-ins and session refreshes use
 * it to reach the same player, until it is cleared or revoked. Tests that need a second player or
 * device sign out with the credential cleared, and RestartClient stands for a new start of the
 * app. Calls complete through the main loop, so their results are read through Await.
 */
#include <sys/stat.h>

#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CredentialStore.h"
#include "platform/engine/Debug.h"

namespace cloudtest {
namespace {

using cloud::Authentication;
using cloud::AuthError;

class AuthenticationTest : public CloudClientTest {};

TEST_P(AuthenticationTest, FirstAnonymousSignInCreatesAPlayerAndKeepsACredential) {
  int signedIn = 0;
  auto sub = Authentication::SignedIn.Subscribe([&] { ++signedIn; });
  EXPECT_FALSE(Authentication::IsSignedIn());
  // With no credential kept yet there is no cached player either, so the id is empty rather than
  // unknown.
  EXPECT_EQ(Authentication::PlayerId(), "");

  auto task = Authentication::SignInAnonymously();
  EXPECT_FALSE(task.IsDone()) << "completion comes through the main loop";
  auto r = Await(task);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_FALSE(r.Player.Id.empty());
  EXPECT_EQ(r.Player.GoogleUserId(), "");
  EXPECT_TRUE(Authentication::IsSignedIn());
  EXPECT_FALSE(Authentication::IsExpired());
  EXPECT_EQ(Authentication::PlayerId(), r.Player.Id);
  EXPECT_EQ(signedIn, 1);

  // The credential is on the device, readable by its owner only.
  struct stat st {};
  ASSERT_EQ(::stat((_clientData / cloud::CredentialStore::FileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(Authentication::SessionTokenExists());
}

TEST_P(AuthenticationTest, LiveSessionIsReusedAndAKeptCredentialResumesThePlayer) {
  auto first = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(first.Ok);
  // No sign-out in between: the call succeeds on the live session and must not create a second
  // player.
  auto again = Await(Authentication::SignInAnonymously());
  EXPECT_EQ(again.Player.Id, first.Player.Id);

  // Sign-out that keeps credentials, then an app restart: the same player comes back.
  int signedOut = 0;
  auto sub = Authentication::SignedOut.Subscribe([&] { ++signedOut; });
  // The argument says whether to clear the credential. With false it stays on the device, which is
  // what lets the restarted client resume the player.
  Authentication::SignOut(false);
  EXPECT_FALSE(Authentication::IsSignedIn());
  EXPECT_EQ(signedOut, 1);
  RestartClient();
  EXPECT_EQ(Authentication::PlayerId(), first.Player.Id) << "the cached id is known before sign-in";
  auto resumed = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(resumed.Ok);
  EXPECT_EQ(resumed.Player.Id, first.Player.Id);

  // Clearing the credentials gives a new player next time.
  Authentication::SignOut(true);
  // Once the credential is cleared nothing ties the device to the first player, so the anonymous
  // sign-in has to create one.
  EXPECT_FALSE(Authentication::SessionTokenExists());
  auto fresh = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(fresh.Ok);
  EXPECT_NE(fresh.Player.Id, first.Player.Id);
}

TEST_P(AuthenticationTest, PlayersAreSeparatePerEnvironment) {
  auto testing = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(testing.Ok);
  RestartClient("production");
  auto production = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(production.Ok);
  EXPECT_NE(production.Player.Id, testing.Player.Id);
  // Coming back to the first environment must find its player again, so the sign-in to production
  // may not have replaced the credential kept for testing.
  RestartClient("testing");
  EXPECT_EQ(Await(Authentication::SignInAnonymously()).Player.Id, testing.Player.Id);
}

TEST_P(AuthenticationTest, GoogleSignInFindsOrCreatesThePlayerOfTheAccount) {
  auto r = Await(Authentication::SignInWithGoogle(kAliceToken));
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(r.Player.GoogleUserId(), kAliceGoogleId);
  std::string alice = r.Player.Id;

  // Another device (no credentials) signing in with the same account reaches the same player.
  Authentication::SignOut(true);
  auto again = Await(Authentication::SignInWithGoogle(kAliceToken));
  ASSERT_TRUE(again.Ok);
  EXPECT_EQ(again.Player.Id, alice);

  // Refused while signed in; the caller signs out first.
  auto twice = Await(Authentication::SignInWithGoogle(kBobToken));
  EXPECT_FALSE(twice.Ok);
  EXPECT_EQ(twice.Error, AuthError::Authentication);
}

TEST_P(AuthenticationTest, ForgedGoogleTokenIsRefused) {
  std::string failure;
  auto sub = Authentication::SignInFailed.Subscribe([&](std::string text) { failure = text; });
  // Capturing starts before the sign-in so that whatever the attempt logs is searched for the
  // token.
  engine::LogCapture log;
  auto r = Await(Authentication::SignInWithGoogle("gid-token-made-up"));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, AuthError::Authentication);
  EXPECT_FALSE(failure.empty());
  EXPECT_FALSE(Authentication::IsSignedIn());
  EXPECT_FALSE(log.Contains("gid-token-made-up")) << "tokens never reach the log";
}

TEST_P(AuthenticationTest, LinkUnlinkAndAccountAlreadyLinked) {
  auto a = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(a.Ok);
  auto linked = Await(Authentication::LinkWithGoogle(kAliceToken));
  ASSERT_TRUE(linked.Ok) << linked.Message;
  // Linking adds the Google id to the current player instead of switching to another one.
  EXPECT_EQ(linked.Player.Id, a.Player.Id) << "a link keeps the player";
  EXPECT_EQ(linked.Player.GoogleUserId(), kAliceGoogleId);
  // Asks for the player's data again, so the link is shown to be stored and not just part of the
  // link call's answer.
  EXPECT_EQ(Await(Authentication::GetPlayerInfo()).Player.GoogleUserId(), kAliceGoogleId);

  // A second anonymous player may not take the same Google account...
  Authentication::SignOut(true);
  auto b = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(b.Ok);
  auto refused = Await(Authentication::LinkWithGoogle(kAliceToken));
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Error, AuthError::AccountAlreadyLinked);
  // ...and signing in with it moves the device to the first player.
  Authentication::SignOut(false);
  auto moved = Await(Authentication::SignInWithGoogle(kAliceToken));
  ASSERT_TRUE(moved.Ok);
  EXPECT_EQ(moved.Player.Id, a.Player.Id);

  auto unlinked = Await(Authentication::UnlinkGoogle());
  ASSERT_TRUE(unlinked.Ok);
  EXPECT_EQ(unlinked.Player.GoogleUserId(), "");
  // The second unlink has to fail, since the first one already removed the account.
  EXPECT_FALSE(Await(Authentication::UnlinkGoogle()).Ok) << "nothing left to unlink";

  // Once free, the account links to another player; that player cannot take a second account.
  Authentication::SignOut(true);
  auto c = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(c.Ok);
  EXPECT_NE(c.Player.Id, a.Player.Id);
  EXPECT_TRUE(Await(Authentication::LinkWithGoogle(kAliceToken)).Ok);
  // The error differs from the earlier refusal: there the account belonged to someone else, here
  // the player already has one. Bob's account itself is free.
  auto second = Await(Authentication::LinkWithGoogle(kBobToken));
  EXPECT_FALSE(second.Ok);
  EXPECT_EQ(second.Error, AuthError::Authentication);
}

TEST_P(AuthenticationTest, LinkNeedsASignedInPlayer) {
  auto r = Await(Authentication::LinkWithGoogle(kAliceToken));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, AuthError::Authentication);
}

TEST_P(AuthenticationTest, ExpiredSessionRefreshesItselfUntilCredentialsAreRevoked) {
  auto a = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(a.Ok);
  int expired = 0;
  auto sub = Authentication::Expired.Subscribe([&] { ++expired; });

  // Ends the session but leaves the credential valid, so the next call refreshes the session
  // unseen and Expired is not raised.
  Service().ExpireSessions(a.Player.Id);
  auto info = Await(Authentication::GetPlayerInfo());
  EXPECT_TRUE(info.Ok) << "refreshed with the kept credential";
  EXPECT_EQ(expired, 0);

  // Both steps are needed: the expiry forces a refresh, and the revoked credential makes that
  // refresh fail. Only then is Expired raised, once.
  Service().ExpireSessions(a.Player.Id);
  Service().RevokeCredentials(a.Player.Id);
  auto failed = Await(Authentication::GetPlayerInfo());
  EXPECT_FALSE(failed.Ok);
  EXPECT_EQ(expired, 1);
  EXPECT_TRUE(Authentication::IsExpired());

  // The game's answer to Expired: sign out and sign in again; the revoked credential gives way to a
  // new player instead of never signing in.
  Authentication::SignOut(false);
  engine::LogCapture log;
  auto fresh = Await(Authentication::SignInAnonymously());
  ASSERT_TRUE(fresh.Ok);
  EXPECT_NE(fresh.Player.Id, a.Player.Id);
  EXPECT_FALSE(Authentication::IsExpired());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "credentials were refused"));
}

TEST_P(AuthenticationTest, OfflineSignInIsARequestFailure) {
  // A service that cannot be reached is reported as RequestFailed, apart from the Authentication
  // error of a refused sign-in. The same call works once the service is back, so the failure
  // leaves nothing behind that blocks it.
  Service().Faults().SetOffline(true);
  auto r = Await(Authentication::SignInAnonymously());
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, AuthError::RequestFailed);
  Service().Faults().SetOffline(false);
  EXPECT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
}

// Each test runs once per backend, so both have to give the same results and error codes.
INSTANTIATE_TEST_SUITE_P(Backends, AuthenticationTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         testsupport::RowName());

}  // namespace
}  // namespace cloudtest
