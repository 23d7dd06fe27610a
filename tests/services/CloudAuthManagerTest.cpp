// Sign-in paths: a new player, a returning anonymous player, silent Google sign-in with its
// cancel, fault and missing-token branches, linking (also to an account another player owns) and
// sign-out. Every completed sign-in announces itself at the end of its frame.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/GoogleSignIn.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"

using namespace recordstest;

namespace {

// Runs the sign-in managers against the embedded cloud service and a scripted Google SDK, and
// judges each path mainly by the players it announces. The fixture records every announcement
// together with the engine phase it arrived in. A test raises OnCloudServicesReady or calls a
// manager directly, then pumps frames until the expected number of announcements is there. SetUp
// registers the two identities and initialises the services before it subscribes, so the list
// starts with what the test itself causes.
const sdk::GoogleUser kAlice{"google-alice", "alice@example.com", "Alice", "id-token-alice", "code-alice"};
const sdk::GoogleUser kBob{"google-bob", "bob@example.com", "Bob", "id-token-bob", "code-bob"};

class CloudAuthManagerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    sdk::GoogleSignIn::SetIdentities({kAlice, kBob});
    BuildServices();
    ASSERT_TRUE(InitializeServices());
    _sub = CloudAuthManager::OnCloudAuthenticated.Subscribe([this](const cloud::PlayerInfo& info) {
      Announced.push_back(info);
      Phases.push_back(engine::Engine::CurrentPhase());
    });
  }
  CloudAuthManager& Auth() { return *CloudAuthManager::Instance(); }
  // The argument is a running total since SetUp or the last clear, not a number of new
  // announcements. The wait ends as soon as the total is reached, so it does not notice a surplus
  // one by itself.
  bool WaitForAnnouncements(size_t n) {
    return PumpUntil([&] { return Announced.size() >= n; });
  }
  // A device that signed in with Google before.
  void RememberGoogle(const sdk::GoogleUser& user) {
    // Both places are set, the app's stored Google ID and the google.account setting. Nothing
    // signs in here, so this has to run before OnCloudServicesReady is raised.
    PlayerPrefsManager::SetPlayerGoogleID(user.UserId);
    engine::Settings::Set("google.account", user.UserId);
  }

  std::vector<cloud::PlayerInfo> Announced;
  std::vector<engine::Phase> Phases;
  engine::Subscription _sub;
};

TEST_F(CloudAuthManagerTest, FirstLaunchSignsInAnonymouslyAndAnnouncesOnceAtFrameEnd) {
  engine::LogCapture log;
  CloudServicesManager::OnCloudServicesReady.Raise();
  EXPECT_TRUE(Announced.empty());  // never within the call
  ASSERT_TRUE(WaitForAnnouncements(1));
  // The wait above would also pass with two announcements. The extra frames give a second one time
  // to arrive before the exact count is checked.
  engine::Engine::StepFrames(10);
  ASSERT_EQ(Announced.size(), 1u);
  EXPECT_EQ(Phases[0], engine::Phase::EndOfFrame);
  EXPECT_TRUE(log.Contains("Player Login type: Guest."));
  EXPECT_FALSE(Announced[0].Id.empty());
  EXPECT_EQ(PlayerPrefsManager::PlayerCloudID(), Announced[0].Id);
  EXPECT_TRUE(Auth().IsAuthenticationInitted);
  EXPECT_FALSE(Auth().IsGoogleAuthenticated(false));
}

// A guest sign-in that fails while the device is online is tried again a bounded number of times:
// it signs in once the service answers, and gives up (logged) when it never does.
TEST_F(CloudAuthManagerTest, AFailingGuestSignInIsRetriedAFewTimesThenGivesUp) {
  cloud::LocalCloudService* service = cloud::CloudServices::LocalService();
  ASSERT_NE(service, nullptr);
  engine::LogCapture log;
  service->Faults().SetOffline(true);
  CloudServicesManager::OnCloudServicesReady.Raise();
  // Two and a half intervals leave room for two retries, with half an interval to spare so that
  // the exact frame of a retry does not matter.
  engine::Engine::StepSeconds(CloudAuthManager::SignInRetrySeconds * 2.5);
  EXPECT_TRUE(Announced.empty());
  EXPECT_GE(Auth().SignInRetries(), 2);
  service->Faults().SetOffline(false);
  ASSERT_TRUE(WaitForAnnouncements(1)) << "the retry after the service came back signs in";
  // A successful sign-in sets the counter back to zero, so the second half of the test starts with
  // the full number of retries.
  EXPECT_EQ(Auth().SignInRetries(), 0);

  // A live sign-in would simply be reused and announced again, so the player is signed out first
  // to force a real attempt.
  cloud::Authentication::SignOut(true);
  Announced.clear();
  service->Faults().SetOffline(true);
  Auth().SignInCloudPlayer();
  // Waiting three intervals past the limit would show a retry that did not stop: the counter would
  // then be above SignInRetryCount.
  engine::Engine::StepSeconds(CloudAuthManager::SignInRetrySeconds * (CloudAuthManager::SignInRetryCount + 3));
  EXPECT_TRUE(Announced.empty());
  EXPECT_EQ(Auth().SignInRetries(), CloudAuthManager::SignInRetryCount);
  EXPECT_TRUE(log.Contains("Sign-in gave up after"));
}

TEST_F(CloudAuthManagerTest, AReturningAnonymousPlayerKeepsTheSameId) {
  CloudServicesManager::OnCloudServicesReady.Raise();
  ASSERT_TRUE(WaitForAnnouncements(1));
  std::string id = Announced[0].Id;
  // A live sign-in is reused, and announced again.
  engine::LogCapture log;
  Auth().SignInCloudServicesAnonymously();
  ASSERT_TRUE(WaitForAnnouncements(2));
  EXPECT_TRUE(log.Contains("Player already signed in anonymously"));
  EXPECT_EQ(Announced[1].Id, id);

  // The next app start on this device resumes the same player.
  RestartApp();
  ASSERT_TRUE(InitializeServices());
  // This appends to the same list, which still holds the two announcements from before the
  // restart, so index 2 is the first one after it.
  auto sub = CloudAuthManager::OnCloudAuthenticated.Subscribe(
      [&](const cloud::PlayerInfo& info) { Announced.push_back(info); });
  CloudServicesManager::OnCloudServicesReady.Raise();
  ASSERT_TRUE(WaitForAnnouncements(3));
  EXPECT_EQ(Announced[2].Id, id);
  EXPECT_EQ(PlayerPrefsManager::PlayerCloudID(), id);
}

TEST_F(CloudAuthManagerTest, SilentGoogleSignInSignsTheGooglePlayerInAndTheBasicRuleApplies) {
  RememberGoogle(kAlice);
  engine::LogCapture log;
  int loaded = 0;
  auto sub = CloudSaveController::OnCloudSaveDataLoaded.Subscribe([&] { ++loaded; });
  CloudServicesManager::OnCloudServicesReady.Raise();
  ASSERT_TRUE(WaitForAnnouncements(1));
  EXPECT_TRUE(log.Contains("Player Login type: Google.google-alice-"));
  EXPECT_TRUE(log.Contains("Task Success"));
  EXPECT_TRUE(log.Contains("Signing Player Directly to google"));
  EXPECT_EQ(Announced[0].GoogleUserId(), "google-alice");
  EXPECT_TRUE(Auth().IsGoogleAuthenticated(false));
  EXPECT_EQ(PlayerPrefsManager::PlayerEmail(), "alice@example.com");
  EXPECT_EQ(PlayerPrefsManager::GoogleAccessToken(), "id-token-alice");
  // The token and the address were just found in the stored preferences. They may be kept there
  // but must not reach the log.
  EXPECT_FALSE(log.Contains("id-token-alice"));
  EXPECT_FALSE(log.Contains("alice@example.com"));
  // The silent attempt was enough, so the player was not shown an interactive sign-in.
  EXPECT_EQ(sdk::GoogleSignIn::InteractiveSignIns(), 0);
  // The records load for that player; a Google player counts as having played and named.
  ASSERT_TRUE(PumpUntil([&] { return loaded > 0; }));
  auto* basic = Hub().PlayerBasicDataController;
  EXPECT_EQ(basic->BasicData.Data.TotalPlayedMatch, 1);
  EXPECT_EQ(basic->GetTutorialState(), 1);
}

TEST_F(CloudAuthManagerTest, SilentGoogleOutcomesThatEndAnonymousOrInteractive) {
  // Interactive matters only when the silent attempt faults. A cancelled or throwing silent
  // attempt goes straight to a guest, with no interactive sign-in.
  struct Case {
    sdk::GoogleScript Silent;
    sdk::GoogleScript Interactive;
    const char* Log;
    int InteractiveSignIns;
    bool Google;
  };
  const Case cases[] = {
      {sdk::GoogleScript::Cancelled, sdk::GoogleScript::Default, "Silent Sign in Task CAnceled", 0, false},
      {sdk::GoogleScript::Throws, sdk::GoogleScript::Default, "Silent Sign In Failed: ", 0, false},
      {sdk::GoogleScript::Faulted, sdk::GoogleScript::Success, "Sign in Task Success", 1, true},
      {sdk::GoogleScript::Faulted, sdk::GoogleScript::Cancelled, "Sign in Task CAnceled", 1, false},
      {sdk::GoogleScript::Faulted, sdk::GoogleScript::Faulted, "Sign in Task Faulted", 1, false},
  };
  for (const Case& c : cases) {
    RestartApp();
    // InteractiveSignIns is compared as an absolute 0 or 1 in each case, so the count must not
    // carry over from the case before.
    sdk::GoogleSignIn::Reset();
    sdk::GoogleSignIn::SetIdentities({kAlice, kBob});
    RememberGoogle(kAlice);
    // A case that ends in a Google sign-in can leave its token in the preferences, and the next
    // case must not start with it.
    PlayerPrefsManager::SetGoogleAccessToken("");
    ASSERT_TRUE(InitializeServices());
    cloud::Authentication::SignOut(true);  // each case starts as a new device
    // The scripts have to be in place before OnCloudServicesReady is raised, since that event
    // starts the silent attempt.
    sdk::GoogleSignIn::ScriptSilent(c.Silent);
    sdk::GoogleSignIn::ScriptInteractive(c.Interactive);
    // A list for each case, so that a non-empty list means this case has announced its player.
    std::vector<cloud::PlayerInfo> announced;
    auto sub = CloudAuthManager::OnCloudAuthenticated.Subscribe(
        [&](const cloud::PlayerInfo& info) { announced.push_back(info); });
    engine::LogCapture log;
    CloudServicesManager::OnCloudServicesReady.Raise();
    ASSERT_TRUE(PumpUntil([&] { return !announced.empty(); })) << c.Log;
    EXPECT_TRUE(log.Contains(c.Log)) << c.Log;
    EXPECT_EQ(sdk::GoogleSignIn::InteractiveSignIns(), c.InteractiveSignIns) << c.Log;
    EXPECT_EQ(!announced[0].GoogleUserId().empty(), c.Google) << c.Log;
    // The stored Google preference stays as it was when the Google step ends without a user.
    EXPECT_EQ(PlayerPrefsManager::PlayerGoogleID(), "google-alice") << c.Log;
  }
}

TEST_F(CloudAuthManagerTest, AGoogleUserWithoutATokenSignsInAsGuest) {
  engine::LogCapture log;
  PlayerPrefsManager::SetGoogleAccessToken("");
  // kAlice does carry an id token, yet the outcome is a guest: the stored token, emptied above, is
  // what decides. Calling the result handler directly leaves out the Google step before it.
  Auth().GoogleSignInResulted(&kAlice);
  ASSERT_TRUE(WaitForAnnouncements(1));
  EXPECT_TRUE(log.Contains("There is something wrong. Google access token deleted."));
  EXPECT_TRUE(Announced[0].GoogleUserId().empty());
}

TEST_F(CloudAuthManagerTest, LinkingKeepsThePlayerOrMovesToTheAccountsOwner) {
  // Bob's Google account belongs to a player of its own.
  ASSERT_TRUE(Await(cloud::Authentication::SignInWithGoogle(kBob.IdToken)).Ok);
  // This sign-in gives Bob's account an owner. The sign-out after it lets the ready event create a
  // separate guest, and the ASSERT_NE below confirms that the two differ before any linking.
  std::string bobPlayer = cloud::Authentication::PlayerId();
  cloud::Authentication::SignOut(true);

  CloudServicesManager::OnCloudServicesReady.Raise();
  ASSERT_TRUE(WaitForAnnouncements(1));
  std::string guest = Announced[0].Id;
  ASSERT_NE(guest, bobPlayer);

  // Alice links to the guest: the same player, announced again.
  Await(Auth().LinkCloudServicesWithGoogleAsync(kAlice.IdToken));
  ASSERT_TRUE(WaitForAnnouncements(2));
  EXPECT_EQ(Announced[1].Id, guest);
  EXPECT_EQ(Announced[1].GoogleUserId(), "google-alice");

  // Bob's account is already another player's: the app moves to that player.
  engine::LogCapture log;
  // This variant is not awaited, so the announcement is the signal that the move to the other
  // player has finished.
  Auth().LinkCloudServicesWithGoogle(kBob.IdToken);
  ASSERT_TRUE(WaitForAnnouncements(3));
  EXPECT_TRUE(log.Contains("Player account allready linked. Logging it existing account"));
  EXPECT_EQ(Announced[2].Id, bobPlayer);
  EXPECT_EQ(PlayerPrefsManager::PlayerCloudID(), bobPlayer);
}

TEST_F(CloudAuthManagerTest, SignOutFollowsWithAnAnonymousSignInAndEmptyLoginData) {
  RememberGoogle(kAlice);
  CloudServicesManager::OnCloudServicesReady.Raise();
  ASSERT_TRUE(WaitForAnnouncements(1));
  // Without a Google player signed in first, the false expected after the sign-out would prove
  // nothing.
  ASSERT_TRUE(GoogleSignInManager::Instance()->IsPlayerAuthnticated);
  engine::LogCapture log;
  GoogleSignInManager::Instance()->SignOutGoogleSignInSDK();
  ASSERT_TRUE(WaitForAnnouncements(2));
  EXPECT_TRUE(log.Contains("Google signed out"));
  EXPECT_FALSE(GoogleSignInManager::Instance()->IsPlayerAuthnticated);
  EXPECT_EQ(sdk::GoogleSignIn::SignOuts(), 1);
  // These are read after the guest has been announced, so the anonymous sign-in that follows the
  // sign-out must not fill them again either.
  for (const char* key : {"PlayerGoogleID", "PlayerEmail", "UserNameForSignin", "GoogleAccessToken"})
    EXPECT_EQ(PlayerPrefsManager::GetStringPlayerData(key), "") << key;
}

}  // namespace
