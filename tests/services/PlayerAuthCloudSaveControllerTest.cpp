// The authentication record through start-up on the local cloud: the Google fields follow this run's
// Google sign-in, the exchange identity comes only from the server, and the pay ID never reaches the log.
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/sdk/GoogleSignIn.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "tests/records/RecordsTestFixture.h"

namespace {

using GromvarConstants::CloudDataConstants;
using recordstest::Await;
using recordstest::PumpUntil;

// The stored records, the log searches and the masking test share this one value. The searches
// look for the whole ID, so a masked form that ends in 9920 may still be logged.
constexpr const char* kPayId = "CRV-PAY-7731-9920";

class PlayerAuthCloudSaveControllerTest : public recordstest::RecordsFixture {
 protected:
  // Looked up through the hub at each call, so a test that restarts the app in between is not left
  // holding the earlier controller.
  PlayerAuthCloudSaveController& Auth() { return *Hub().PlayerAuthDataController; }

  // A first run that stores the given record text for the new player, then a restart.
  void StoreThenRestart(const std::string& text) {
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    WriteRaw(CloudDataConstants::CS_PlayerAuthenticationData, text);
    RestartApp();
  }

  // The UserId is the same one the tests put into PlayerPrefsManager, so the remembered player and
  // the scripted Google identity are one person.
  sdk::GoogleUser GoogleUser() {
    sdk::GoogleUser user;
    user.UserId = "google-108";
    user.Email = "robin@example.com";
    user.DisplayName = "Robin";
    user.IdToken = "id-token-108";
    return user;
  }
};

// No Google identity is scripted, so this run has no signed-in user. The three Google fields must
// then be emptied although the stored record had them, while the pay ID and exchange ID pass
// through the same load and save unchanged.
TEST_F(PlayerAuthCloudSaveControllerTest, ReturningGuestLosesTheGoogleFieldsButKeepsThePayId) {
  StoreThenRestart(
      std::string(R"({"PlayerGoogleID":"g-1","PlayerEmail":"old@example.com","UserNameForSignin":"Old",)") +
      R"("CorvaniPayID":")" + kPayId + R"(","CorvaniID":"CRV-ID-1"})");
  // Capturing starts before start-up so that the log of both the load and the save that follows is
  // searched.
  engine::LogCapture log;
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());

  auto& held = Auth().GetPlayerBasicData();
  EXPECT_EQ(held.PlayerGoogleID, "");
  EXPECT_EQ(held.PlayerEmail, "");
  EXPECT_EQ(held.UserNameForSignin, "");
  EXPECT_EQ(held.CorvaniPayID, kPayId);
  auto stored = Stored(CloudDataConstants::CS_PlayerAuthenticationData);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["PlayerEmail"], "");
  EXPECT_EQ((*stored)["CorvaniPayID"], kPayId);
  EXPECT_EQ((*stored)["CorvaniID"], "CRV-ID-1");
  for (auto& e : log.Entries()) EXPECT_EQ(e.Text.find(kPayId), std::string::npos) << e.Text;
}

// The player has no record yet, so the first save writes the defaults; the Google user is taken
// over only on a later start, as the next test shows.
TEST_F(PlayerAuthCloudSaveControllerTest, FirstStartSavesEmptyFieldsEvenWithAGoogleUser) {
  sdk::GoogleSignIn::SetIdentities({GoogleUser()});
  sdk::GoogleSignIn::ScriptSilent(sdk::GoogleScript::Success);
  PlayerPrefsManager::SetPlayerGoogleID("google-108");
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // Without this check the empty fields below would prove nothing, since a sign-in that had failed
  // would leave them empty too.
  ASSERT_NE(GoogleSignInManager::Instance()->SignedInUser(), nullptr);
  auto stored = Stored(CloudDataConstants::CS_PlayerAuthenticationData);
  ASSERT_TRUE(stored);
  // Comparing the dumped text fixes the exact set of five keys and their order as well as their
  // values.
  EXPECT_EQ(stored->dump(),
            R"({"PlayerGoogleID":"","PlayerEmail":"","UserNameForSignin":"","CorvaniPayID":"","CorvaniID":""})");
}

TEST_F(PlayerAuthCloudSaveControllerTest, StoredRecordTakesTheSignedInGoogleUser) {
  // The Google player's second start: its record exists, so it takes this run's Google user.
  sdk::GoogleSignIn::SetIdentities({GoogleUser()});
  sdk::GoogleSignIn::ScriptSilent(sdk::GoogleScript::Success);
  PlayerPrefsManager::SetPlayerGoogleID("google-108");
  StoreThenRestart(R"({"PlayerGoogleID":"","PlayerEmail":"","UserNameForSignin":"","CorvaniPayID":"","CorvaniID":""})");
  // Scripted again so that the second start also gets a silent sign-in that succeeds.
  sdk::GoogleSignIn::ScriptSilent(sdk::GoogleScript::Success);
  int updated = 0;
  auto sub = CloudSaveController::OnPlayerAuthCloudDataUpdated.Subscribe([&] { ++updated; });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  auto stored = Stored(CloudDataConstants::CS_PlayerAuthenticationData);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["PlayerGoogleID"], "google-108");
  EXPECT_EQ((*stored)["PlayerEmail"], "robin@example.com");
  EXPECT_EQ((*stored)["UserNameForSignin"], "Robin");
  // At least one event is required, not exactly one, because start-up may raise it more than once.
  EXPECT_GE(updated, 1);
}

TEST_F(PlayerAuthCloudSaveControllerTest, UpdateDataBringsTheServersExchangeIdentityWithoutAnEvent) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // The server's verification writes the exchange identity.
  WriteRaw(CloudDataConstants::CS_PlayerAuthenticationData,
           std::string(R"({"PlayerGoogleID":"","PlayerEmail":"","UserNameForSignin":"","CorvaniPayID":")") + kPayId +
               R"(","CorvaniID":"CRV-ID-2"})");
  // Subscribing after start-up has been drained keeps its events out of the count. The count then
  // separates the two paths: it is still 0 after UpdateData and 1 after the save.
  int updated = 0;
  auto sub = CloudSaveController::OnPlayerAuthCloudDataUpdated.Subscribe([&] { ++updated; });
  engine::LogCapture log;
  EXPECT_EQ(Await(Auth().UpdateData()), RecordReadOutcome::Fresh);
  EXPECT_EQ(Auth().GetPlayerBasicData().CorvaniPayID, kPayId);
  EXPECT_EQ(Auth().GetPlayerBasicData().CorvaniID, "CRV-ID-2");
  EXPECT_EQ(updated, 0);
  for (auto& e : log.Entries()) EXPECT_EQ(e.Text.find(kPayId), std::string::npos) << e.Text;

  // A client save never writes the exchange identity: the server keeps its own.
  Auth().AuthData.Data.CorvaniPayID = "forged";
  // The save reports success even though the pay ID in memory was changed; the store still holds
  // the server's value afterwards.
  EXPECT_TRUE(Await(Auth().SaveAuthenticationData()));
  EXPECT_EQ((*Stored(CloudDataConstants::CS_PlayerAuthenticationData))["CorvaniPayID"], kPayId);
  EXPECT_EQ(updated, 1);
}

// A number where a text belongs makes the record Unreadable. Start-up and the drained saves are
// the moments when defaults could replace it, so the stored text is compared as a whole after
// both.
TEST_F(PlayerAuthCloudSaveControllerTest, UnreadableStoredRecordIsNeverOverwritten) {
  StoreThenRestart(R"({"PlayerGoogleID": 12})");
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(Auth().LoadState(), RecordLoadState::Unreadable);
  auto all = StoredRecords();
  EXPECT_EQ(all[CloudDataConstants::CS_PlayerAuthenticationData], R"({"PlayerGoogleID": 12})");
}

// Both conditions have to hold: of the four combinations only a player who is not new and has a
// non-empty CorvaniID counts as signed in.
TEST_F(PlayerAuthCloudSaveControllerTest, AlreadySignedInUserNeedsAnExchangeIdAndAReturningPlayer) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  // A reference into the live record, so each case changes what the controller reads without a
  // save or a restart.
  auto& impact = Hub().ImpactDataController->ImpactData.Data;
  struct Case {
    bool NewUser;
    const char* CorvaniId;
    bool Expected;
  };
  const Case cases[] = {{false, "CRV-1", true}, {true, "CRV-1", false}, {false, "", false}, {true, "", false}};
  for (const Case& c : cases) {
    impact.IsNewUser = c.NewUser;
    Auth().AuthData.Data.CorvaniID = c.CorvaniId;
    EXPECT_EQ(Auth().CheckIfAlreadySigninUser(), c.Expected) << c.NewUser << " " << c.CorvaniId;
  }
}

// Every character but the last four becomes a star and the length is kept: 17 characters give 13
// stars and "9920". A text of four characters is hidden completely instead of being shown whole,
// and an empty one stays empty.
TEST(PlayerAuthCloudSaveControllerMaskTest, PayIdShowsOnlyItsLastFourCharacters) {
  EXPECT_EQ(PlayerAuthCloudSaveController::MaskPayId(kPayId), "*************9920");
  EXPECT_EQ(PlayerAuthCloudSaveController::MaskPayId("1234"), "****");
  EXPECT_EQ(PlayerAuthCloudSaveController::MaskPayId(""), "");
}

}  // namespace
