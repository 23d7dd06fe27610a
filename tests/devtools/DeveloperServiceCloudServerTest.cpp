// The developer tools' service paths against the real cloud-server program: "developerGrant", the
// player data reset and account deletion act only for a testing session; a production session is
// refused every one of them, and neither they nor a forging client's calls change anything there.
// A missing program fails these tests.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/PiggyBankData.h"
#include "records/PlayerBankData.h"
#include "records/PlayerBasicData.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"
#include "records/WelcomeOfferData.h"
#include "server/DeveloperFunctions.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

// Codes sent as the "type" of a grant. The tests write two more as bare numbers: 6 for energy and
// 11 for a type that is refused.
constexpr int Gold = 0, Diamond = 1, HeroToken = 3, BattleToken = 4, Trophy = 5, Usd = 7;

// Runs the server as a process of its own and talks to it through the client's cloud services,
// while the ledger is read straight from the server's database file. Each test calls Start itself,
// because the environment differs from test to test and is fixed when the services are
// initialised.
class DeveloperServiceCloudServerTest : public RecordsFixture {
 protected:
  // Undone in reverse order: the client lets go while the server still runs, then the process
  // ends, and the base fixture comes last because the server's data lies under its _root.
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  // The order matters: the address is known only once the process has a port, it must be in the
  // settings before the services are initialised, and signing in needs initialised services. The
  // player's id is kept for the ledger queries.
  void Start(const std::string& environment) {
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", engine::Application::ContentPath(),
                                                    std::vector<std::string>{"--testing-clock"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({environment}));
    ASSERT_TRUE(init.Ok) << init.Error;
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  // The default key is made anew at each call, so two plain calls are two separate grants; pass
  // the same key twice to test a repeat. The hero is sent only with HeroToken and ignored for
  // other types.
  cloud::FunctionResult Grant(int type, double amount, std::string key = engine::NewGuid(), int hero = 0) {
    engine::Json args = {{"requestId", std::move(key)}, {"type", type}, {"amount", amount}};
    if (type == HeroToken) args["heroId"] = hero;
    return Call(DeveloperFunctions::GrantFunction, args);
  }
  // The default clears everything the reset covers; another part name limits it to that one item.
  // Each call has a new key, so a reset is never taken for a repeat of an earlier one.
  cloud::FunctionResult Reset(const std::string& part = "all") {
    return Call(DeveloperFunctions::ResetFunction, {{"requestId", engine::NewGuid()}, {"part", part}});
  }
  // Saves the way a client does, through the ordinary save function. The current version is loaded
  // first because the save has to name the version it replaces; a record that has none yet is sent
  // with 0.
  void Save(const std::string& key, const engine::Json& value) {
    auto read = Await(cloud::CloudSave::Load({key}));
    int64_t version = read.Versions.count(key) ? read.Versions[key] : 0;
    auto r = Call("SaveObjectData", {{"SaveDataKey", key}, {"SaveDataValue", value}, {"SaveDataVersion", version}});
    ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
  }
  // A bank record or field that is not there counts as 0, so tests can ask for a balance before
  // anything has been granted.
  int64_t Counter(const char* field) {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank && bank->contains(field) ? (*bank)[field].get<int64_t>() : 0;
  }
  // Dollars are kept outside the bank record, as a bare number under a key of their own.
  double Dollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    return v && v->is_number() ? v->get<double>() : 0;
  }
  // The program's own ledger: the signed-in player's sums per balance, and its row count.
  std::map<std::string, double> LedgerSums(const std::string& player) {
    // A second connection to the file the running server uses. It lives only as long as this call,
    // so each call sees the ledger as it is at that moment.
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st = db.Prepare("SELECT balance, SUM(delta_micros) FROM ledger WHERE player_id = ?1 GROUP BY balance");
    st.Bind(1, player);
    // The ledger counts in millionths, so a grant of 460 gold is stored as 460000000 and comes
    // back as 460. A balance without rows gets no entry here.
    std::map<std::string, double> sums;
    while (st.Step()) sums[st.Text(0)] = static_cast<double>(st.Int(1)) / 1e6;
    return sums;
  }
  // Counts the rows of all players, so a row written for anyone shows up as a difference. COUNT(*)
  // gives a row even for an empty table, so -1 can only mean that the query gave no result.
  int64_t LedgerRows() {
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st = db.Prepare("SELECT COUNT(*) FROM ledger");
    return st.Step() ? st.Int(0) : -1;
  }
  // Every stored balance equals its ledger rows' sum.
  void ExpectLedgerMatches() {
    // Indexing the map gives 0 for a balance without rows, so a counter the ledger does not know
    // must be stored as 0 too. Bank counters appear in the ledger with the record's name in front,
    // as in Player_Bank_Data.PlayerGold.
    auto sums = LedgerSums(_player);
    EXPECT_NEAR(sums["Player_USD_Balance"], Dollars(), 1e-9);
    for (const char* f : {"PlayerGold", "PlayerDiamond", "PlayerTrophies", "BattleTokens", "TokenBoost"})
      EXPECT_NEAR(sums[std::string("Player_Bank_Data.") + f], static_cast<double>(Counter(f)), 1e-9) << f;
  }

  std::unique_ptr<CloudServerProcess> _process;
  // The ledger helpers need this id, so a test that signs in again has to update it.
  std::string _player;
};

TEST_F(DeveloperServiceCloudServerTest, AProductionSessionIsRefusedEveryDeveloperActionAndAForgerGainsNothing) {
  Start("production");
  // What a forging client tries first: a whole bank record of its own and a piggy bank to keep.
  PlayerBankData forged;
  // Values well away from 0, so that a counter taken over from this record would show in the
  // checks below.
  forged.PlayerGold = 99999;
  forged.PlayerTrophies = 5000;
  forged.TokenBoost = 200;
  Save(CloudDataConstants::CS_PlayerBankData, RecordJson::ToJson(forged));
  PiggyBankData piggy;
  piggy.TotalSaving = 3.5f;
  Save(CloudDataConstants::CS_PiggyBankData, RecordJson::ToJson(piggy));
  // Taken after the two saves, which are allowed and do change records. From here on, any
  // difference comes from the calls under test.
  const auto before = StoredRecords();
  const int64_t rows = LedgerRows();
  ASSERT_EQ(Counter("PlayerGold"), 0) << "a whole-record save changes no counter";

  // Run holds the call instead of its result, so each request is sent inside the loop, under its
  // own trace name, and not while the table is being built.
  struct Case {
    std::string Name;
    std::function<cloud::FunctionResult()> Run;
    int Status;
  };
  const std::vector<Case> cases = {
      {"gold", [&] { return Grant(Gold, 500); }, 403},
      {"diamonds", [&] { return Grant(Diamond, 100); }, 403},
      {"trophies", [&] { return Grant(Trophy, 100); }, 403},
      {"battle tokens", [&] { return Grant(BattleToken, 100); }, 403},
      {"hero tokens", [&] { return Grant(HeroToken, 30, engine::NewGuid(), 3); }, 403},
      {"the dollar top-up", [&] { return Grant(Usd, 0.5); }, 403},
      {"a lowering", [&] { return Grant(Gold, -10); }, 403},
      {"the reset", [&] { return Reset(); }, 403},
      {"the pay id reset", [&] { return Reset("corvaniId"); }, 403},
      {"the identity-check flag reset", [&] { return Reset("kycVerified"); }, 403},
      {"the first-trade flag reset", [&] { return Reset("firstTradeVerified"); }, 403},
      {"a piggy saving",
       [&] {
         return Call(DeveloperFunctions::PiggyFunction,
                     {{"requestId", engine::NewGuid()}, {"action", "saving"}, {"amount", 1}});
       },
       403},
      {"piggy items",
       [&] {
         return Call(DeveloperFunctions::PiggyFunction,
                     {{"requestId", engine::NewGuid()}, {"action", "inventory"}, {"kind", 0}, {"amount", 5}});
       },
       403},
      {"a bare dollar credit with a fresh key",
       [&] {
         // Tries the ordinary credit function instead of the developer grant. The key is new, so
         // the refusal cannot be the stored answer to an earlier request.
         return Call("increaseUSDBalance", {{"amount", 0.5}, {"requestId", engine::NewGuid()}});
       },
       403},
      {"trophies in a bank batch without a match",
       [&] {
         // The batch reports a refusal in the reply's "status", not in the HTTP status. The result
         // is rewritten to 403 when "status" is false, so the shared loop can check it like the
         // rest. A reply without "status" counts as accepted and fails the case.
         auto r = Call("updateBankDataBatch",
                       {{"requestId", engine::NewGuid()}, {"Count", 1}, {"Data", R"([{"Field":5,"Amount":100}])"}});
         // Answered 200 with the entry refused.
         return cloud::FunctionResult{r.Reply.value("status", true) ? 200 : 403, r.Reply, r.Error, r.Kind};
       },
       403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto r = c.Run();
    EXPECT_EQ(r.Status, c.Status) << r.Reply.dump();
    EXPECT_DOUBLE_EQ(r.Reply.value("credited", 0.0), 0.0);
  }
  // Tried after the table because a deletion that went through would end the sign-in, and the
  // cases above need a signed-in player.
  auto deletion = Await(cloud::Authentication::DeleteAccount());
  EXPECT_FALSE(deletion.Ok) << "a production account is never deleted";
  EXPECT_TRUE(cloud::Authentication::IsSignedIn());

  EXPECT_EQ(StoredRecords(), before) << "no record changed";
  EXPECT_EQ(LedgerRows(), rows) << "no ledger row was written";
  EXPECT_DOUBLE_EQ(Dollars(), 0);
  EXPECT_EQ(Counter("PlayerGold"), 0);
  EXPECT_EQ(Counter("PlayerTrophies"), 0);
}

TEST_F(DeveloperServiceCloudServerTest, ATestingGrantIsKeyedCappedAndLedgered) {
  Start("testing");
  // Applied once per key.
  const std::string key = engine::NewGuid();
  auto first = Grant(Gold, 460, key);
  ASSERT_TRUE(first.IsSuccess()) << first.Reply.dump();
  // The repeat must give back the first reply word for word, and the gold must stay at 460 instead
  // of rising to 920.
  EXPECT_EQ(Grant(Gold, 460, key).Reply, first.Reply);
  EXPECT_EQ(Counter("PlayerGold"), 460);

  struct Case {
    std::string Name;
    int Type;
    double Amount;
    int Status;
  };
  // The rows run in order on one player and build on each other: trophies go from 0 to 100 and
  // back to 0, and -461 is one more than the 460 gold granted above. The statuses tell the reasons
  // apart: 400 for a request that is wrong in itself, 409 for a balance that is too small, 429 for
  // an amount over a cap.
  const Case cases[] = {
      {"trophies rise in testing", Trophy, 100, 200},   {"a lowering to 0", Trophy, -100, 200},
      {"a lowering below 0", Gold, -461, 409},          {"dollars over the cap of one call", Usd, 1.5, 429},
      {"dollars are never taken", Usd, -0.5, 400},      {"a fraction of a counter", Gold, 0.5, 400},
      {"a type without anything to grant", 11, 1, 400}, {"hero tokens over the cap of one call", HeroToken, 101, 429},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Grant(c.Type, c.Amount).Status, c.Status);
  }
  EXPECT_EQ(Counter("PlayerGold"), 460);
  EXPECT_EQ(Counter("PlayerTrophies"), 0);
  // The dollars' cap per day: five of 1, then nothing more today.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Grant(Usd, 1).IsSuccess()) << i;
  // The five grants add up to the day's 5, so even 0.01 is too much. The 1.5 refused earlier did
  // not use up any of it, or the fifth grant would have failed.
  EXPECT_EQ(Grant(Usd, 0.01).Status, 429);
  EXPECT_NEAR(Dollars(), 5, 1e-9);
  // Hero tokens go to the named hero.
  ASSERT_TRUE(Grant(HeroToken, 30, engine::NewGuid(), 3).IsSuccess());
  // A new player has no other hero progress, so the granted hero is the first entry. Its ID is
  // stored as text, although the grant sends a number.
  auto heroes = Stored(CloudDataConstants::CS_PlayerCharacterData);
  ASSERT_TRUE(heroes.has_value());
  EXPECT_EQ((*heroes)["CharacterProgressDatas"][0]["ID"], "3");
  EXPECT_EQ((*heroes)["CharacterProgressDatas"][0]["Token"], 30);
  ExpectLedgerMatches();
}

TEST_F(DeveloperServiceCloudServerTest, TheResetClearsItsTenRecordsAndKeepsTheOthers) {
  Start("testing");
  ASSERT_TRUE(Grant(Usd, 0.75).IsSuccess());
  ASSERT_TRUE(Grant(Gold, 300).IsSuccess());
  ASSERT_TRUE(Grant(Trophy, 50).IsSuccess());
  ASSERT_TRUE(Grant(Diamond, 20).IsSuccess());
  ASSERT_TRUE(Grant(HeroToken, 10, engine::NewGuid(), 1).IsSuccess());
  ASSERT_TRUE(Grant(6, -150).IsSuccess()) << "energy spent";
  // This record and the stats get values of their own before the reset, so that wiping either one
  // would show in the comparison below.
  PiggyBankData piggy;
  piggy.TotalSaving = 2.25f;
  Save(CloudDataConstants::CS_PiggyBankData, RecordJson::ToJson(piggy));
  PlayerStatsData stats;
  stats.UnlockedHero = 4;
  Save(CloudDataConstants::CS_PlayerStatsData, RecordJson::ToJson(stats));
  WelcomeOfferData offer;
  offer.IsFirstGamePlayed = true;
  Save(CloudDataConstants::CS_PlayerWelcomeOfferData, RecordJson::ToJson(offer));
  PlayerBasicData basic;
  basic.PlayerName = "Tester";
  basic.TotalPlayedMatch = 12;
  Save(CloudDataConstants::CS_PlayerBasicData, RecordJson::ToJson(basic));
  // Copied after the last save and compared whole afterwards, so a change to any field of these
  // two records is caught.
  const auto keptPiggy = Stored(CloudDataConstants::CS_PiggyBankData);
  const auto keptStats = Stored(CloudDataConstants::CS_PlayerStatsData);

  auto r = Reset();
  ASSERT_TRUE(r.IsSuccess()) << r.Reply.dump();

  EXPECT_NEAR(Dollars(), 0.75, 1e-9) << "dollars kept";
  EXPECT_EQ(Stored(CloudDataConstants::CS_PiggyBankData), keptPiggy);
  EXPECT_EQ(Stored(CloudDataConstants::CS_PlayerStatsData), keptStats);
  EXPECT_TRUE((*Stored(CloudDataConstants::CS_PlayerCharacterData))["CharacterProgressDatas"].empty()) << "no hero";
  for (const char* f : {"PlayerGold", "PlayerDiamond", "PlayerTrophies", "BattleTokens"}) EXPECT_EQ(Counter(f), 0) << f;
  // The reset puts this counter at 200, not 0, which is why it is missing from the loop above. The
  // ledger check at the end therefore needs TokenBoost rows that add up to 200.
  EXPECT_EQ(Counter("TokenBoost"), 200);
  auto reset = *Stored(CloudDataConstants::CS_PlayerBasicData);
  EXPECT_EQ(reset["TotalPlayedMatch"], 0);
  // The name "Tester" is replaced by a new one, which the reply reports. The rfind from position 0
  // on the next line is a test for the prefix "Player ".
  EXPECT_EQ(reset["PlayerName"], r.Reply["playerName"]);
  EXPECT_EQ(reset["PlayerName"].get<std::string>().rfind("Player ", 0), 0u);
  EXPECT_EQ((*Stored(CloudDataConstants::CS_PlayerWelcomeOfferData))["IsFirstGamePlayed"], false);
  EXPECT_EQ((*Stored(CloudDataConstants::CS_PlayerAuthenticationData))["CorvaniPayID"], "");
  EXPECT_EQ(cloud::Authentication::PlayerId(), _player) << "the same player";
  ExpectLedgerMatches();
}

// The piggy bank is the service's: a testing session's piggy option is keyed, and a stored bank the
// service cannot read is left as it is for someone to look at.
TEST_F(DeveloperServiceCloudServerTest, APiggyChangeIsAppliedOnceAndAnUnreadableBankIsKept) {
  Start("testing");
  // Works on a copy of the arguments, so the same request can be sent again with the same key or a
  // new one.
  auto piggy = [&](const std::string& key, const engine::Json& args) {
    engine::Json a = args;
    a["requestId"] = key;
    return Call(DeveloperFunctions::PiggyFunction, a);
  };
  const std::string key = engine::NewGuid();
  const engine::Json add = {{"action", "inventory"}, {"kind", 1}, {"amount", 4}};
  auto first = piggy(key, add);
  ASSERT_TRUE(first.IsSuccess()) << first.Reply.dump();
  EXPECT_EQ(piggy(key, add).Reply, first.Reply) << "the same key is answered again, not applied again";
  auto bank = RecordJson::FromJson<PiggyBankData>(*Stored(CloudDataConstants::CS_PiggyBankData),
                                                  CloudDataConstants::CS_PiggyBankData);
  ASSERT_TRUE(bank && bank->InventoryItems);
  // Stays 0 if the bank has no such item, which fails the check. Had the repeated request been
  // applied again, the amount would be 8 instead of 4.
  int beefy = 0;
  for (const auto& item : *bank->InventoryItems)
    if (item.Id == PiggyBankInventoryType::Beefy) beefy = item.Amount;
  EXPECT_EQ(beefy, 4);

  const auto path = _root / "server" / cloud::LocalCloudService::DatabaseFileName;
  {
    // Writes to the database directly while the server runs. The new value is valid JSON, but a
    // string where the record should be an object, so it parses and still cannot be read as a
    // piggy bank. The block closes this connection before the server gets its next request.
    cloud::CloudDatabase db;
    db.Open(path);
    db.Prepare("UPDATE cloud_save SET value = '\"broken\"' WHERE player_id = ?1 AND key = ?2")
        .Bind(1, _player)
        .Bind(2, std::string(CloudDataConstants::CS_PiggyBankData))
        .Run();
  }
  // A reset would not need the old contents, yet it is refused as well: an unreadable bank is not
  // overwritten even by a request to clear it.
  auto refused = piggy(engine::NewGuid(), {{"action", "reset"}});
  EXPECT_EQ(refused.Status, 500) << refused.Reply.dump();
  cloud::CloudDatabase db;
  // Reads the raw text from the table, so the comparison covers exactly what is stored.
  db.Open(path);
  auto st = db.Prepare("SELECT value FROM cloud_save WHERE player_id = ?1 AND key = ?2");
  st.Bind(1, _player).Bind(2, std::string(CloudDataConstants::CS_PiggyBankData));
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Text(0), "\"broken\"") << "the unreadable bank is not replaced";
}

TEST_F(DeveloperServiceCloudServerTest, ATestingAccountIsDeletedInOneGoAndTheLedgerKeepsItsRows) {
  Start("testing");
  ASSERT_TRUE(Grant(Usd, 0.5).IsSuccess());
  ASSERT_TRUE(Grant(Gold, 40).IsSuccess());
  // Kept apart because _player is replaced further down, while the ledger has to be asked about
  // the deleted account.
  const std::string deleted = _player;
  const int64_t rows = LedgerRows();

  auto r = Await(cloud::Authentication::DeleteAccount());
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_FALSE(cloud::Authentication::IsSignedIn());
  // The ledger kept every row and closed each balance, so it sums to nothing stored.
  EXPECT_GT(LedgerRows(), rows);
  // The grants of 0.5 dollars and 40 gold come to 0 only if the deletion added rows of -0.5 and
  // -40. That is also why the row count has to rise.
  for (const auto& [balance, sum] : LedgerSums(deleted)) EXPECT_NEAR(sum, 0, 1e-9) << balance;
  // Signing in again is a new player with nothing.
  auto again = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(again.Ok) << again.Message;
  EXPECT_NE(again.Player.Id, deleted);
  _player = again.Player.Id;
  EXPECT_DOUBLE_EQ(Dollars(), 0);
  EXPECT_EQ(Counter("PlayerGold"), 0);
}

}  // namespace
