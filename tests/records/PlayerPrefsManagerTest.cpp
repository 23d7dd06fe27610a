// Local preferences under their fixed keys: absent values, the kinds' rules, the read-once and
// first-read flags, the appending text, and the token keys kept apart in the owner-only store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RecordsTestFixture.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/PlayerPrefs.h"
#include "records/PlayerPrefsManager.h"
#include "records/ProtectedPrefsStore.h"

using namespace recordstest;

namespace {

// Adds nothing to the fixture, and relies on it to start each test without stored preferences. The
// services are built only in the last test, whose value lives in a cloud record.
class PlayerPrefsManagerTest : public RecordsFixture {};

TEST_F(PlayerPrefsManagerTest, AbsentKeysReadTheirDefaults) {
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 0);
  // Hero 0 is a valid choice, so "none yet" has to be -1. The multiplier's default is 1, which
  // leaves an amount unchanged.
  EXPECT_EQ(PlayerPrefsManager::LastSelectedHero(), -1);
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1);
  EXPECT_EQ(PlayerPrefsManager::PlayerGoogleID(), "");
  EXPECT_EQ(PlayerPrefsManager::GetFloatPlayerData("AnyFloat"), 0.0f);
  EXPECT_FALSE(PlayerPrefsManager::IsMusicInActive());
  EXPECT_FALSE(PlayerPrefsManager::IsPiggyBankDisplayedOnSession());
  EXPECT_EQ(PlayerPrefsManager::PlayedCharacters(), "");
}

// The keys are what existing installations hold, so a renamed key would lose the stored setting.
// Some read the opposite way to their accessor: "IsMusicActived" stores 1 when the music is set
// inactive.
TEST_F(PlayerPrefsManagerTest, ValuesLiveUnderTheirStoredKeys) {
  struct Case {
    std::function<void()> Set;
    const char* Key;
    int Stored;
  };
  const Case cases[] = {
      {[] { PlayerPrefsManager::SetIsMusicInActive(true); }, "IsMusicActived", 1},
      {[] { PlayerPrefsManager::SetIsSFXInActive(true); }, "IsSFXActived", 1},
      {[] { PlayerPrefsManager::SetIsHapticInActive(false); }, "IsHapticActived", 0},
      {[] { PlayerPrefsManager::SetLastSelectedHero(0); }, "RewardedHeroLast", 0},
      {[] { PlayerPrefsManager::SetActiveGameMode(6); }, "ActiveGameMode", 6},
      {[] { PlayerPrefsManager::SetIsPiggyBankSavingGainedLastSession(true); }, "IsPiggyBankSavingGainedLastSession",
       1},
  };
  for (const Case& c : cases) {
    c.Set();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(c.Key)) << c.Key;
    // The fallback -99 matches no expected value, so a missing key cannot pass as a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.Key, -99), c.Stored) << c.Key;
  }
  EXPECT_EQ(PlayerPrefsManager::LastSelectedHero(), 0);
  EXPECT_TRUE(PlayerPrefsManager::IsMusicInActive());
}

TEST_F(PlayerPrefsManagerTest, TheDollarMultiplierNeverReadsBelowOne) {
  // Zero and negative values come back as 1, so a reward multiplied by the result is neither wiped
  // out nor turned into a debit. From 1 upwards the value is returned as it was set.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {-3, 1}, {2, 2}, {5, 5}};
  for (auto [stored, read] : cases) {
    PlayerPrefsManager::SetUSDMultiply(stored);
    EXPECT_EQ(PlayerPrefsManager::USDMultiply(), read) << stored;
  }
}

TEST_F(PlayerPrefsManagerTest, PresenceAndReadOnceFlags) {
  PlayerPrefsManager::SetIsPiggyBankDisplayedOnSession(true);
  EXPECT_TRUE(PlayerPrefsManager::IsPiggyBankDisplayedOnSession());
  PlayerPrefsManager::SetIsPiggyBankDisplayedOnSession(false);
  // This flag is the presence of its key: setting false removes the key instead of storing a 0,
  // unlike the haptic setting above.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsPiggyBankDisplayedOnSession"));

  PlayerPrefsManager::SetUsdGainedOnLastSession(false);  // stores the flag whatever the value
  // The first read reports the flag and consumes it, so the second one is false. A caller that
  // needs the answer twice has to keep it.
  EXPECT_TRUE(PlayerPrefsManager::UsdGainedOnLastSession());
  EXPECT_FALSE(PlayerPrefsManager::UsdGainedOnLastSession());

  // Here the read itself leaves the mark: the first call answers false and later calls answer
  // true. An extra call made early would use up the first answer.
  EXPECT_FALSE(PlayerPrefsManager::AnalyticsIsFirstTimeOpened());
  EXPECT_TRUE(PlayerPrefsManager::AnalyticsIsFirstTimeOpened());
  EXPECT_TRUE(PlayerPrefsManager::AnalyticsIsFirstTimeOpened());
  EXPECT_FALSE(PlayerPrefsManager::AnalyticsIsFirstInitEnded());
  EXPECT_TRUE(PlayerPrefsManager::AnalyticsIsFirstInitEnded());
}

// Repeats are kept on purpose, since GetMostPlayedCharacter in the profile counts how often a name
// occurs in this text. The first entry gets no leading comma.
TEST_F(PlayerPrefsManagerTest, PlayedCharactersAppendWithOneComma) {
  PlayerPrefsManager::SetPlayedCharacters("3");
  PlayerPrefsManager::SetPlayedCharacters("7");
  PlayerPrefsManager::SetPlayedCharacters("7");
  EXPECT_EQ(PlayerPrefsManager::PlayedCharacters(), "3,7,7");
}

TEST_F(PlayerPrefsManagerTest, StoredTimesAreWrittenOnTheirFirstRead) {
  std::string first = PlayerPrefsManager::LastEnergyRecoveryTime();
  EXPECT_EQ(first, engine::DateTime::UtcNow().ToGeneralString());
  auto parsed = engine::DateTime::Parse(first);
  ASSERT_TRUE(parsed);
  // Time moves on by two seconds, so a value computed anew on each read would no longer equal the
  // first one.
  engine::Engine::StepSeconds(2);
  EXPECT_EQ(PlayerPrefsManager::LastEnergyRecoveryTime(), first);
}

TEST_F(PlayerPrefsManagerTest, LoginDataIsEmptiedButItsKeysStay) {
  PlayerPrefsManager::SetPlayerGoogleID("g-1");
  PlayerPrefsManager::SetPlayerEmail("a@example.com");
  PlayerPrefsManager::SetUserNameForSignin("Ann");
  PlayerPrefsManager::SetGoogleAccessToken("token-1");
  PlayerPrefsManager::SetPlayerCloudID("cloud-1");
  PlayerPrefsManager::DeletePlayerLoginData();
  for (const char* key : {"PlayerGoogleID", "PlayerEmail", "UserNameForSignin", "GoogleAccessToken"}) {
    // Asked through the manager and not through engine::PlayerPrefs, because the access token lies
    // in the protected store. The manager's HasKey and GetStringPlayerData have to cover both
    // places.
    EXPECT_TRUE(PlayerPrefsManager::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefsManager::GetStringPlayerData(key), "") << key;
  }
  // The cloud ID is not part of the login data and survives the deletion.
  EXPECT_EQ(PlayerPrefsManager::PlayerCloudID(), "cloud-1");
}

TEST_F(PlayerPrefsManagerTest, TokensStayOutOfThePlainStoreInAnOwnerOnlyFile) {
  PlayerPrefsManager::SetOrbelfabServerToken("server-secret");
  PlayerPrefsManager::SetOrbelfabUserToken("user-secret");
  PlayerPrefsManager::SetGoogleAccessToken("google-secret");
  for (const char* key : {"OrbelfabServerToken", "OrbelfabUserToken", "GoogleAccessToken"})
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(PlayerPrefsManager::OrbelfabServerToken(), "server-secret");
  struct stat st {};
  auto path = engine::Application::DataPath() / ProtectedPrefsStore::FileName;
  // The file is already there before either store is closed, so setting a token writes it out
  // without waiting for a shutdown.
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask 0777 keeps the permission bits and drops the file type. 0600 means read and write for
  // the owner and nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600);

  // A restart reads them back; the debug reset clears both stores.
  engine::PlayerPrefs::Close();
  // Both stores are closed, so the reads that follow have to come from the files and not from
  // values held in memory.
  ProtectedPrefsStore::Close();
  EXPECT_EQ(PlayerPrefsManager::OrbelfabUserToken(), "user-secret");
  // Puts a value in the plain store too, so that DeleteAll is checked on one key from each store.
  PlayerPrefsManager::SetSelectedPlayer(4);
  PlayerPrefsManager::DeleteAll();
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 0);
  EXPECT_EQ(PlayerPrefsManager::GoogleAccessToken(), "");
}

TEST_F(PlayerPrefsManagerTest, PlayedMatchCountIsTheBasicRecord) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  // Lets the first saves of the new player land, so the next drain waits for the save made by the
  // setter.
  ASSERT_TRUE(DrainSaves());
  PlayerPrefsManager::SetTotalPlayedMatchCount(3);
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(PlayerPrefsManager::TotalPlayedMatchCount(), 3);
  EXPECT_EQ((*Stored("Player_Basic_Data"))["TotalPlayedMatch"], 3);
  // The count has one home, the basic record. A second copy among the preferences could drift away
  // from it.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TotalPlayedMatchCount"));
}

}  // namespace
