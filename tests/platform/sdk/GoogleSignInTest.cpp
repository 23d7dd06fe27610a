/*
 * Exercises the Google sign-in interface against a made-up list of accounts. A call returns an
 * unfinished task, and one engine step completes it, which is what Run wraps for the tests.
 * Identities, the signed-in user, scripts and counters are static, so the fixture clears the
 * settings and resets the engine around a test. Outcomes come either from the account state or
 * from a script set beforehand.
 */
#include "platform/sdk/GoogleSignIn.h"

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"

namespace {

using sdk::GoogleScript;
using sdk::GoogleSignIn;
using sdk::GoogleSignInStatus;

class GoogleSignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    // Order matters: with no account setting, the interactive sign-in picks the first entry,
    // g-alice.
    GoogleSignIn::SetIdentities({{"g-alice", "alice@example.com", "Alice", "token-alice", "code-alice"},
                                 {"g-bob", "bob@example.com", "Bob", "token-bob", "code-bob"}});
  }
  void TearDown() override {
    engine::Settings::Clear();
    engine::Engine::Reset();
  }
  // Takes a freshly started call to its end. The task must still be open on entry, so a result
  // delivered inside the call itself fails the test; then a single step has to finish it.
  sdk::GoogleSignInResult Run(const engine::Task<sdk::GoogleSignInResult>& task) {
    EXPECT_FALSE(task.IsDone()) << "completions arrive on the main loop";
    engine::Engine::Step();
    EXPECT_TRUE(task.IsDone());
    return task.Result();
  }
};

TEST_F(GoogleSignInTest, IdentitiesArePublishedToTheSettingTheCloudReads) {
  auto setting = engine::Settings::GetString("google.identities", "");
  EXPECT_NE(setting.find("token-alice"), std::string::npos);
  ASSERT_EQ(GoogleSignIn::Identities().size(), 2u);
  EXPECT_EQ(GoogleSignIn::Identities()[1].Email, "bob@example.com");
}

TEST_F(GoogleSignInTest, SilentSignInNeedsAnEarlierSignInOnThisDevice) {
  auto first = Run(GoogleSignIn::SignInSilently());
  EXPECT_EQ(first.Status, GoogleSignInStatus::Faulted);
  EXPECT_FALSE(first.InnerErrors.empty());

  auto interactive = Run(GoogleSignIn::SignIn());
  ASSERT_EQ(interactive.Status, GoogleSignInStatus::Success);
  EXPECT_EQ(interactive.User->UserId, "g-alice");
  EXPECT_EQ(interactive.User->IdToken, "token-alice");
  EXPECT_EQ(GoogleSignIn::SignedInUser()->Email, "alice@example.com");

  auto silent = Run(GoogleSignIn::SignInSilently());
  ASSERT_EQ(silent.Status, GoogleSignInStatus::Success);
  EXPECT_EQ(silent.User->UserId, "g-alice");

  GoogleSignIn::SignOut();
  EXPECT_FALSE(GoogleSignIn::SignedInUser());
  EXPECT_EQ(Run(GoogleSignIn::SignInSilently()).Status, GoogleSignInStatus::Faulted);
  // Failed attempts count too: the three are the one before any sign-in, the successful one and
  // the one after signing out.
  EXPECT_EQ(GoogleSignIn::SilentSignIns(), 3);
  EXPECT_EQ(GoogleSignIn::InteractiveSignIns(), 1);
  EXPECT_EQ(GoogleSignIn::SignOuts(), 1);
}

TEST_F(GoogleSignInTest, DeviceAccountSettingPicksTheAccount) {
  // Naming the account in the settings lets a silent sign-in succeed with no interactive one
  // before it.
  engine::Settings::Set("google.account", "g-bob");
  auto silent = Run(GoogleSignIn::SignInSilently());
  ASSERT_EQ(silent.Status, GoogleSignInStatus::Success);
  EXPECT_EQ(silent.User->UserId, "g-bob");
}

TEST_F(GoogleSignInTest, ScriptedOutcomes) {
  GoogleSignIn::ScriptSilent(GoogleScript::Cancelled);
  EXPECT_EQ(Run(GoogleSignIn::SignInSilently()).Status, GoogleSignInStatus::Cancelled);
  GoogleSignIn::ScriptInteractive(GoogleScript::Faulted);
  EXPECT_EQ(Run(GoogleSignIn::SignIn()).Status, GoogleSignInStatus::Faulted);
  GoogleSignIn::ScriptSilent(GoogleScript::Throws);
  // This outcome leaves the call as an exception, so there is no task to hand to Run.
  EXPECT_THROW(GoogleSignIn::SignInSilently(), sdk::GoogleSignInError);
  GoogleSignIn::ScriptSilent(GoogleScript::Success);
  EXPECT_EQ(Run(GoogleSignIn::SignInSilently()).Status, GoogleSignInStatus::Success);
}

TEST_F(GoogleSignInTest, NoAccountsMeansCancelled) {
  // Replaces the two accounts from SetUp. With nobody to choose, the result is Cancelled rather
  // than Faulted.
  GoogleSignIn::SetIdentities({});
  EXPECT_EQ(Run(GoogleSignIn::SignIn()).Status, GoogleSignInStatus::Cancelled);
}

TEST_F(GoogleSignInTest, ConfigurationIsKept) {
  sdk::GoogleSignInConfiguration config;
  config.WebClientId = "web-client.apps.example";
  config.RequestEmail = true;
  GoogleSignIn::SetConfiguration(config);
  EXPECT_EQ(GoogleSignIn::Configuration().WebClientId, "web-client.apps.example");
  // This field was not set above, so the check covers its default.
  EXPECT_FALSE(GoogleSignIn::Configuration().UseGameSignIn);
}

}  // namespace
