// "SaveObjectData" on the server: only player record keys, only values that read as their record,
// only against the stored version, and the members the server owns (the bank's counters among them)
// kept whatever a client sends: an echo of a record read back loses nothing, a forged one gains
// nothing.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/TrophyRoadProgressDataController.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class CloudSaveFunctionsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(30);
  }
  int64_t Version(const std::string& key) {
    auto read = Await(cloud::CloudSave::Load({key}));
    return read.Versions.count(key) ? read.Versions[key] : 0;
  }
  // A save based on the stored version.
  cloud::FunctionResult Save(const std::string& key, const engine::Json& value) {
    return Call("SaveObjectData", {{"SaveDataKey", key}, {"SaveDataValue", value}, {"SaveDataVersion", Version(key)}});
  }
  // A match credit of a hunt match the service saw last its 90 s.
  cloud::FunctionResult Credit(double amount) {
    const std::string match = engine::NewGuid();
    EXPECT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
    AdvanceServiceClock(90);
    return Call("increaseUSDBalance", {{"amount", amount}, {"matchId", match}, {"source", "match"}});
  }
  // What the server holds after a client sends `forged` for a record stored as `stored`.
  engine::Json AfterForgery(const std::string& key, const std::string& stored, const std::string& forged) {
    WriteRaw(key, stored);
    auto r = Save(key, *engine::json::Parse(forged));
    EXPECT_TRUE(r.IsSuccess()) << key << ": " << r.Error << " " << r.Reply.dump();
    return Stored(key).value_or(engine::Json());
  }
};

TEST_F(CloudSaveFunctionsTest, OnlyPlayerRecordKeysAndReadableValuesAreStored) {
  struct Case {
    std::string Key;
    engine::Json Value;
    int Status;
  };
  const Case cases[] = {
      {"Player_Secret_Data", engine::Json::object(), 403},
      {"../cloud_save", engine::Json::object(), 403},
      {CloudDataConstants::CS_PlayerBankData, engine::Json{{"PlayerGold", "lots"}}, 400},
      {CloudDataConstants::CS_PlayerCharacterData, engine::Json{{"CharacterProgressDatas", {{"ID", 0}}}}, 400},
      {CloudDataConstants::CS_PlayerUSDData, engine::Json("12"), 400},
      {CloudDataConstants::CS_PlayerStatsData, engine::Json::array(), 400},
  };
  auto before = StoredRecords();
  for (const Case& c : cases) {
    auto r = Save(c.Key, c.Value);
    EXPECT_EQ(r.Status, c.Status) << c.Key << " " << c.Value.dump();
  }
  auto missingKey = Call("SaveObjectData", {{"SaveDataValue", 1}});
  EXPECT_EQ(missingKey.Status, 400);
  EXPECT_EQ(StoredRecords(), before);
}

TEST_F(CloudSaveFunctionsTest, AWholeSaveOfTheBankKeepsTheStoredCounters) {
  auto stored = *Stored(CloudDataConstants::CS_PlayerBankData);
  auto forged = stored;
  forged["PlayerGold"] = 120;
  forged["PlayerTrophies"] = 99999;
  forged["TokenBoost"] = 150;
  ASSERT_TRUE(Save(CloudDataConstants::CS_PlayerBankData, forged).IsSuccess());
  EXPECT_EQ(*Stored(CloudDataConstants::CS_PlayerBankData), stored);
  EXPECT_EQ(Call("test_ledger", {{"balance", "Player_Bank_Data.PlayerGold"}}).Reply["rows"], 0);
  // The new player's record was created once, its energy ledgered.
  auto energy = Call("test_ledger", {{"balance", "Player_Bank_Data.TokenBoost"}});
  EXPECT_EQ(energy.Reply["rows"], 1);
  EXPECT_EQ(energy.Reply["sum"], 200.0);
}

TEST_F(CloudSaveFunctionsTest, ASaveAgainstAVersionThatMovedOnIsAConflict) {
  const std::string key = CloudDataConstants::CS_PlayerStatsData;
  ASSERT_TRUE(Save(key, engine::Json{{"UnlockedHero", 1}}).IsSuccess());
  int64_t read = Version(key);
  WriteRaw(key, R"({"UnlockedHero":2})");  // a server function changes the record
  auto stale = Call("SaveObjectData",
                    {{"SaveDataKey", key}, {"SaveDataValue", {{"UnlockedHero", 5}}}, {"SaveDataVersion", read}});
  EXPECT_EQ(stale.Status, 409);
  EXPECT_EQ(stale.Reply["version"], read + 1);
  EXPECT_EQ((*Stored(key))["UnlockedHero"], 2);
  auto fresh = Save(key, engine::Json{{"UnlockedHero", 5}});
  ASSERT_TRUE(fresh.IsSuccess()) << fresh.Reply.dump();
  EXPECT_EQ(fresh.Reply["version"], read + 2);
}

TEST_F(CloudSaveFunctionsTest, TheDollarBalanceIsOnlyEverCreatedAsZero) {
  EXPECT_EQ(StoredRecords()[CloudDataConstants::CS_PlayerUSDData], "0");
  ASSERT_TRUE(Credit(0.05).IsSuccess());
  ASSERT_TRUE(Save(CloudDataConstants::CS_PlayerUSDData, 1000).IsSuccess());
  ASSERT_TRUE(Save(CloudDataConstants::CS_PlayerUSDData, 0).IsSuccess());
  EXPECT_EQ(*Stored(CloudDataConstants::CS_PlayerUSDData), 0.05);
  auto ledger = Call("test_ledger", {{"balance", "Player_USD_Balance"}});
  EXPECT_EQ(ledger.Reply["rows"], 1);
  // Credits outside the service's limits are refused.
  EXPECT_EQ(Credit(-1.0).Status, 400);
  EXPECT_EQ(Credit(1e6).Status, 429);
  EXPECT_EQ(Call("increaseUSDBalance", {{"amount", "5"}, {"requestId", "r-1"}}).Status, 400);
  EXPECT_EQ(*Stored(CloudDataConstants::CS_PlayerUSDData), 0.05);
}

TEST_F(CloudSaveFunctionsTest, ServerOwnedMembersKeepTheirStoredValues) {
  struct Case {
    std::string Key;
    std::string Stored;
    std::string Forged;
    std::string Expected;
  };
  const Case cases[] = {
      {CloudDataConstants::CS_PlayerImpactData,
       R"({"IsCorvaniSignup":false,"IsFirstTransferComplete":true,"IsNewUser":false})",
       R"({"IsCorvaniSignup":true,"IsFirstTransferComplete":false,"IsNewUser":true})",
       R"({"IsCorvaniSignup":false,"IsFirstTransferComplete":true,"IsNewUser":false})"},
      {CloudDataConstants::CS_PlayerAuthenticationData,
       R"({"PlayerGoogleID":"","PlayerEmail":"","UserNameForSignin":"","CorvaniPayID":"PAY-1","CorvaniID":"CRV-1"})",
       R"({"PlayerGoogleID":"g-2","PlayerEmail":"b@example.com","UserNameForSignin":"Bo","CorvaniPayID":"PAY-EVIL","CorvaniID":""})",
       R"({"PlayerGoogleID":"g-2","PlayerEmail":"b@example.com","UserNameForSignin":"Bo","CorvaniPayID":"PAY-1","CorvaniID":"CRV-1"})"},
      {CloudDataConstants::CS_PlayerTransactionData,
       R"({"Count":1,"Transactions":[{"T":"t","S":2,"A":"5","W":5.0,"R":"tx-1","E":false}]})",
       R"({"Count":9,"Transactions":[{"T":"t","S":0,"A":"500","W":500.0,"R":"tx-1","E":true},{"T":"x","S":0,"A":"1","W":1.0,"R":"tx-9","E":false}]})",
       R"({"Count":1,"Transactions":[{"T":"t","S":2,"A":"5","W":5.0,"R":"tx-1","E":true}]})"},
      {CloudDataConstants::CS_PlayerWelcomeOfferData,
       R"({"EndTime":"2027-02-17 12:00:00","IsFirstGamePlayed":false,"IsGoogleSignedIn":false,"IsAccountVerified":false,"IsFirstGameClaimed":false,"IsGoogleSignClaimed":true,"IsCorvaniSignupClaimed":false,"IsAccountVerifyClaimed":false,"IsFirstTransferClaimed":false})",
       R"({"EndTime":null,"IsFirstGamePlayed":true,"IsGoogleSignedIn":true,"IsAccountVerified":false,"IsFirstGameClaimed":true,"IsGoogleSignClaimed":false,"IsCorvaniSignupClaimed":true,"IsAccountVerifyClaimed":true,"IsFirstTransferClaimed":true})",
       R"({"EndTime":"2027-02-17 12:00:00","IsFirstGamePlayed":true,"IsGoogleSignedIn":true,"IsAccountVerified":false,"IsFirstGameClaimed":false,"IsGoogleSignClaimed":true,"IsCorvaniSignupClaimed":false,"IsAccountVerifyClaimed":false,"IsFirstTransferClaimed":false})"},
      {CloudDataConstants::CS_CashRallyData, R"({"Progress":[2]})", R"({"Progress":[]})", R"({"Progress":[2]})"},
      {CloudDataConstants::CS_CashRallyData, R"({"Progress":[]})", R"({"Progress":[0,1,2,3]})", R"({"Progress":[]})"},
      {CloudDataConstants::CS_TrophyRoadData, R"({"Progress":[true,false,false]})", R"({"Progress":[false,true,true]})",
       R"({"Progress":[true,false,false]})"},
      {CloudDataConstants::CS_SeasonPassRoadData,
       R"({"Progress":[{"seasonId":2,"MaxProgress":10,"SeasonData":[{"TrackId":0,"Progress":[true,false]},{"TrackId":1,"Progress":[false,false]}]}]})",
       R"({"Progress":[{"seasonId":2,"MaxProgress":30,"SeasonData":[{"TrackId":0,"Progress":[false,true]},{"TrackId":1,"Progress":[true,true]}]},{"seasonId":3,"MaxProgress":5,"SeasonData":[{"TrackId":0,"Progress":[true]}]}]})",
       R"({"Progress":[{"seasonId":2,"MaxProgress":30,"SeasonData":[{"TrackId":0,"Progress":[true,false]},{"TrackId":1,"Progress":[false,false]}]},{"seasonId":3,"MaxProgress":5,"SeasonData":[{"TrackId":0,"Progress":[false]}]}]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(AfterForgery(c.Key, c.Stored, c.Forged).dump(), c.Expected) << c.Key;
}

TEST_F(CloudSaveFunctionsTest, AnEchoOfWhatWasReadBackLosesNothing) {
  // The server verified a pay ID and set claim flags after the client last read its records.
  WriteRaw(CloudDataConstants::CS_TrophyRoadData, R"({"Progress":[true,true]})");
  WriteRaw(CloudDataConstants::CS_PlayerImpactData,
           R"({"IsCorvaniSignup":true,"IsFirstTransferComplete":false,"IsNewUser":false})");
  ASSERT_TRUE(Await(Hub().TrophyRoadProgressController->SaveTrophyProgressData()));
  ASSERT_TRUE(Await(Hub().ImpactDataController->SaveImpactData()));
  EXPECT_EQ((*Stored(CloudDataConstants::CS_TrophyRoadData)).dump(), R"({"Progress":[true,true]})");
  EXPECT_TRUE((*Stored(CloudDataConstants::CS_PlayerImpactData))["IsCorvaniSignup"].get<bool>());
}

TEST_F(CloudSaveFunctionsTest, ASaveOfWhatIsStoredWritesNothingAndKeepsTheVersion) {
  const struct {
    const char* Key;
    engine::Json First, Second;
  } cases[] = {
      {CloudDataConstants::CS_PlayerStatsData,
       {{"UnlockedHero", 3}, {"InitialData", {1}}, {"PlayerStats", engine::Json::array()}},
       {{"UnlockedHero", 4}, {"InitialData", {1}}, {"PlayerStats", engine::Json::array()}}},
      {CloudDataConstants::CS_PlayerImpactData,
       {{"IsCorvaniSignup", false}, {"IsFirstTransferComplete", false}, {"IsNewUser", false}},
       {{"IsCorvaniSignup", true}, {"IsFirstTransferComplete", false}, {"IsNewUser", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    ASSERT_TRUE(Save(c.Key, c.First).IsSuccess());
    const int64_t version = Version(c.Key);
    auto again = Save(c.Key, c.First);
    ASSERT_TRUE(again.IsSuccess()) << again.Reply.dump();
    EXPECT_EQ(again.Reply["statusNotification"], std::string(c.Key) + " unchanged");
    EXPECT_EQ(again.Reply["version"], version);
    EXPECT_EQ(Version(c.Key), version);
    // A different record is a write (the impact flags are the server's: nothing of them changes).
    auto other = Save(c.Key, c.Second);
    ASSERT_TRUE(other.IsSuccess()) << other.Reply.dump();
    const bool serverOwned = std::string(c.Key) == CloudDataConstants::CS_PlayerImpactData;
    EXPECT_EQ(Version(c.Key), serverOwned ? version : version + 1);
    EXPECT_EQ(*Stored(c.Key), serverOwned ? c.First : c.Second);
  }
}

TEST_F(CloudSaveFunctionsTest, AnUnreadableStoredRecordWithServerMembersIsNeverReplaced) {
  WriteRaw(CloudDataConstants::CS_PlayerImpactData, R"({"IsCorvaniSignup":"yes"})");
  auto r = Save(CloudDataConstants::CS_PlayerImpactData, engine::Json{{"IsCorvaniSignup", false}});
  EXPECT_EQ(r.Status, 400);
  EXPECT_EQ(StoredRecords()[CloudDataConstants::CS_PlayerImpactData], R"({"IsCorvaniSignup":"yes"})");
}

// A save's reply says "asSent" only when the stored text is the very text sent: then the client's
// copy stands for the stored one. A value equal as JSON but written otherwise (a whole number with
// a fraction, a flag as a number) is stored in the record's own form, and the reply says so.
struct AsSentCase {
  const char* Name;
  engine::Json Sent;
  bool AsSent;
};

engine::Json Quest(engine::Json amount, engine::Json claimed) {
  return {{"CurrentAmount", amount},
          {"IsClaim", claimed},
          {"QuestType", 0},
          {"Conditionals", "Kill 3"},
          {"QuestSaveType", 1}};
}

TEST_F(CloudSaveFunctionsTest, TheReplySaysAsSentOnlyWhenTheStoredTextIsTheSentText) {
  const engine::Json canonical = {{"QuestsDatas", {Quest(3, true), Quest(0, false)}}};
  const AsSentCase cases[] = {
      {"AsTheRecordWritesIt", canonical, true},
      {"AWholeNumberWithAFraction", {{"QuestsDatas", {Quest(3.0, true), Quest(0, false)}}}, false},
      {"AFlagAsANumber", {{"QuestsDatas", {Quest(3, 1), Quest(0, false)}}}, false},
  };
  const std::string key = CloudDataConstants::CS_PlayerQuestData;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Something else first, so each row's save writes.
    ASSERT_TRUE(Save(key, {{"QuestsDatas", engine::Json::array()}}).IsSuccess());
    auto r = Save(key, c.Sent);
    ASSERT_TRUE(r.IsSuccess()) << r.Error;
    EXPECT_EQ(r.Reply.value("asSent", !c.AsSent), c.AsSent);
    EXPECT_EQ(StoredRecords()[key], canonical.dump());
  }
}

}  // namespace

namespace {

// The write lock seen from the client: a heroes record read before a claim paid hero tokens is
// saved after a local change; the service answers a conflict, the hub re-reads the record, applies
// the local change again on top and saves, so both the grant and the change are kept.
// A stale whole save of the heroes record after a grant: the save is taken on top of the server's
// record, whose levels and tokens are the service's own (only its grants and "upgradeHero" move them).
TEST_F(CloudSaveFunctionsTest, AStaleHeroesSaveKeepsTheServersGrantAndLevels) {
  auto& heroes = *Hub().HeroProgressDataController;
  ASSERT_FALSE(heroes.GetPlayerCharacterDatas().empty());
  const std::string key = CloudDataConstants::CS_PlayerCharacterData;
  int tokensBefore = (*Stored(key))["CharacterProgressDatas"][0]["Token"].get<int>();
  int levelBefore = (*Stored(key))["CharacterProgressDatas"][0]["Level"].get<int>();

  EarnCounters(35, 0);
  auto claim = Call("claimTrophyRoad", {{"level", "3"}});  // pays 3 hero tokens to the first hero
  ASSERT_TRUE(claim.IsSuccess()) << claim.Reply.dump();
  ASSERT_EQ((*Stored(key))["CharacterProgressDatas"][0]["Token"], tokensBefore + 3);

  engine::LogCapture log;
  heroes.GetPlayerCharacterDatas()[0].Level += 1;  // a local change, on the copy read before
  ASSERT_TRUE(Await(heroes.SaveHeroProgressData()));
  EXPECT_TRUE(log.Contains("changed on the server since version"));

  auto stored = (*Stored(key))["CharacterProgressDatas"][0];
  EXPECT_EQ(stored["Token"], tokensBefore + 3) << "the granted tokens survive the stale save";
  EXPECT_EQ(stored["Level"], levelBefore) << "a level the client raised itself is not stored";
  EXPECT_EQ(heroes.GetPlayerCharacterDatas()[0].Token, tokensBefore + 3) << "the held record takes the grant";
}

}  // namespace
