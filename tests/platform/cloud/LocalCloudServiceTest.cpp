/*
 * Tests the service directly through Handle, which takes an operation, a session token and a JSON
 * body, with no client or HTTP server in between. A test first calls Open, then SignIn for a
 * token, then Call to run a registered function. Results carry two statuses: the response's own
 * Status says whether the call went through, and the "status" in the body is what the function
 * answered. Time comes from a clock that tests move by hand.
 */
#include "CloudTestSupport.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"

namespace cloudtest {
namespace {

using engine::Json;

// The service on its own, called the way both transports call it.
class LocalCloudServiceTest : public ::testing::Test {
 protected:
  // Only the options are prepared here; the service is not opened, so that a test can still change
  // settings or plant a database file first.
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    _dir = NewTempDir("service");
    _options.DataDirectory = _dir / "data";
    _options.RemoteConfigDirectory = _dir / "remote_config";
    // The lambda reads the member on each call, so assigning _now moves the service's time at
    // once.
    _options.Clock = [this] { return _now; };
  }
  void TearDown() override {
    // The service is destroyed before its folder is removed, since some systems refuse to delete a
    // file that is still open.
    _service.reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // This has to run before SignIn or Call, which use the service without checking that there is
  // one.
  cloud::LocalCloudService& Open() {
    _service = std::make_unique<cloud::LocalCloudService>(_options);
    EXPECT_TRUE(_service->Open());
    InstallTestFunctions(_service->Functions());
    return *_service;
  }
  // Returns the whole answer, not just the token, because tests also need the refresh token and
  // the player id.
  Json SignIn() {
    auto r = _service->Handle("auth/anonymous", "", {{"environment", "testing"}});
    EXPECT_EQ(r.Status, 200);
    return r.Body;
  }
  cloud::ServiceResponse Call(const std::string& token, const std::string& name, Json args = Json::object()) {
    return _service->Handle("functions/call", token, {{"name", name}, {"args", args}});
  }

  std::filesystem::path _dir;
  cloud::LocalServiceOptions _options;
  // Noon, so that adding twelve hours lands exactly on the start of the next day.
  engine::DateTime _now = engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0);
  std::unique_ptr<cloud::LocalCloudService> _service;
};

TEST_F(LocalCloudServiceTest, EveryPlayerRequestNeedsALiveSession) {
  Open();
  // An empty token and an unknown one are both turned away. The same body goes to each operation,
  // whatever members it would normally expect, as the session is what decides here.
  for (std::string op : {"save/load", "functions/call", "auth/link", "auth/unlink", "auth/player"}) {
    auto none = _service->Handle(op, "", {{"name", "echo"}});
    EXPECT_EQ(none.Status, 401) << op;
    auto forged = _service->Handle(op, "0123456789abcdef", {{"name", "echo"}});
    EXPECT_EQ(forged.Status, 401) << op;
    EXPECT_EQ(forged.Body["code"], "InvalidSession");
  }
  auto session = SignIn();
  std::string token = session["sessionToken"];
  EXPECT_EQ(Call(token, "echo").Status, 200);
  // Sessions run out on the service's clock.
  _now = _now.AddHours(2);
  // Two hours outlast the default session lifetime. The code differs from the one for an unknown
  // token, so a client can tell that refreshing is worthwhile.
  auto late = Call(token, "echo");
  EXPECT_EQ(late.Status, 401);
  EXPECT_EQ(late.Body["code"], "SessionExpired");
  // The refresh token leads back to the same player; "created" would be true if a new one had been
  // made.
  auto refreshed =
      _service->Handle("auth/anonymous", "", {{"environment", "testing"}, {"refreshToken", session["refreshToken"]}});
  ASSERT_EQ(refreshed.Status, 200);
  EXPECT_EQ(refreshed.Body["playerId"], session["playerId"]);
  EXPECT_EQ(refreshed.Body["created"], false);
}

TEST_F(LocalCloudServiceTest, TokensAreKeptOnlyAsHashes) {
  Open();
  auto session = SignIn();
  _service.reset();  // close, so everything is in the file
  // SQLite may hold recent writes in the write-ahead log, so both files are searched. If the log
  // is gone after closing, it simply reads as empty.
  std::string bytes = ReadFile(_options.DataDirectory / cloud::LocalCloudService::DatabaseFileName) +
                      ReadFile(_options.DataDirectory / "cloud.db-wal");
  EXPECT_EQ(bytes.find(session["sessionToken"].get<std::string>()), std::string::npos);
  EXPECT_EQ(bytes.find(session["refreshToken"].get<std::string>()), std::string::npos);
  // Finding the player id proves that the bytes searched do hold this session's data; without it,
  // the two checks above would also pass on an empty read.
  EXPECT_NE(bytes.find(session["playerId"].get<std::string>()), std::string::npos);
}

TEST_F(LocalCloudServiceTest, LedgerCheckComparesNetChangesWithinTheCall) {
  auto& service = Open();
  // Credit through the helper, then put the record back by hand: the ledger says +5, the balance
  // did not move.
  service.Functions().Register("creditThenRestore", [](cloud::FunctionContext& ctx, const Json&) {
    // A new player has no balance record, so 0 stands in. Traced: the balance goes 0, 5, 0, a net
    // change of 0, while the ledger adds up to 5, and the call ends in 500.
    auto before = ctx.Read("Player_USD_Balance").value_or(Json(0));
    ctx.ChangeBalance("Player_USD_Balance", 5, "x");
    ctx.Save("Player_USD_Balance", before);
    return cloud::FunctionReply::Ok();
  });
  // Two helper changes that cancel out are fine, and so is a record that is rewritten unchanged.
  service.Functions().Register("roundTrip", [](cloud::FunctionContext& ctx, const Json&) {
    // The ledger nets to 5 - 5 = 0 and the gold does not move, so they agree, although the record
    // itself is saved again with a new name.
    ctx.ChangeBalance("Player_Bank_Data.PlayerGold", 5, "x");
    ctx.ChangeBalance("Player_Bank_Data.PlayerGold", -5, "x");
    auto bank = ctx.Read("Player_Bank_Data").value_or(Json::object());
    bank["PlayerName"] = "renamed";
    ctx.Save("Player_Bank_Data", bank);
    return cloud::FunctionReply::Ok();
  });
  std::string token = SignIn()["sessionToken"];
  engine::LogCapture log;
  EXPECT_EQ(Call(token, "creditThenRestore").Status, 500);
  auto ok = Call(token, "roundTrip");
  EXPECT_EQ(ok.Status, 200);
  EXPECT_EQ(ok.Body["status"], 200);
}

TEST_F(LocalCloudServiceTest, LedgerIsAppendOnly) {
  auto& service = Open();
  service.Functions().Register("rewriteLedger", [](cloud::FunctionContext& ctx, const Json&) {
    ctx.Db().Exec("UPDATE ledger SET delta_micros = 0");
    return cloud::FunctionReply::Ok();
  });
  std::string token = SignIn()["sessionToken"];
  // "credit" is accepted here without its matchId, whereas "pay" further down, whose options carry
  // a second value of true, is refused without its key.
  ASSERT_EQ(Call(token, "credit", {{"amount", 3}}).Body["status"], 200);
  engine::LogCapture log;
  EXPECT_EQ(Call(token, "rewriteLedger").Status, 500);
  // The sum is still the 3 credited before, so the failed update changed no row.
  EXPECT_EQ(Call(token, "ledgerSum").Body["reply"]["sum"], 3.0);
}

TEST_F(LocalCloudServiceTest, DatabaseThatCannotBeReadIsLeftAsItIs) {
  std::filesystem::create_directories(_options.DataDirectory);
  auto path = _options.DataDirectory / cloud::LocalCloudService::DatabaseFileName;
  WriteFile(path, std::string(4096, 'x'));
  engine::LogCapture log;
  // The service is built here and not through Open(), which expects opening to succeed.
  cloud::LocalCloudService service(_options);
  std::string error;
  EXPECT_FALSE(service.Open(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not open cloud.db"));
  EXPECT_EQ(ReadFile(path), std::string(4096, 'x')) << "nothing is deleted to make it open";
  // A service that failed to open can still be called: it answers 503, even to "initialize".
  auto r = service.Handle("initialize", "", {{"environment", "testing"}});
  EXPECT_EQ(r.Status, 503);
}

TEST_F(LocalCloudServiceTest, EnvironmentIdsComeFromSettings) {
  engine::Settings::Set("cloud.environment.testing.id", "11111111-2222-4333-8444-555555555555");
  Open();
  auto r = _service->Handle("initialize", "", {{"environment", "testing"}});
  EXPECT_EQ(r.Body["environmentId"], "11111111-2222-4333-8444-555555555555");
  EXPECT_EQ(_service->Handle("initialize", "", {{"environment", "staging"}}).Status, 404);
}

// The registry's money rules, which every money function inherits: the key, replays of grants only,
// and the caps per call and per player and UTC day.
TEST_F(LocalCloudServiceTest, MoneyCallsAreKeyedReplayedOnlyWhenGrantedAndCapped) {
  engine::Settings::Set("cloud.caps.Player_USD_Balance.perCall", "10");
  engine::Settings::Set("cloud.caps.Player_USD_Balance.perDay", "15");
  // 172800 seconds are 48 hours. The test moves the clock by twelve, which would outlast the
  // default session and turn the last calls into 401.
  engine::Settings::Set("cloud.session.lifetimeSeconds", "172800");
  Open().Functions().Register(
      "pay",
      [](cloud::FunctionContext& ctx, const Json& args) {
        // The refusal comes before any money moves, so the same key can show first a refusal and
        // later a grant.
        if (args.value("refuse", false)) return cloud::FunctionReply::StatusMessage(403, "not yet");
        ctx.ChangeBalance("Player_USD_Balance", args.at("amount").get<double>(), args.at("key").get<std::string>());
        return cloud::FunctionReply::Ok({{"paid", args.at("amount")}});
      },
      cloud::FunctionOptions{"key", true});
  std::string token = SignIn()["sessionToken"];
  auto dollars = [&] {
    // The balance arrives as text and is absent until the first payment, hence the "0" default and
    // the conversion.
    auto r = _service->Handle("save/load", token, {{"keys", {"Player_USD_Balance"}}});
    auto v = r.Body["values"].value("Player_USD_Balance", std::string("0"));
    return std::stod(v);
  };
  auto pay = [&](Json args) { return Call(token, "pay", std::move(args)).Body["reply"]; };
  auto status = [&](Json args) { return Call(token, "pay", std::move(args)).Body.value("status", 0); };

  EXPECT_EQ(status({{"amount", 1}}), 400) << "a money call without its key";
  EXPECT_NE(pay({{"amount", 1}})["message"].get<std::string>().find("'key'"), std::string::npos);
  EXPECT_EQ(status({{"amount", 1}, {"key", "a"}, {"refuse", true}}), 403);
  EXPECT_EQ(status({{"amount", 1}, {"key", "a"}}), 200) << "a refusal is not kept for its key";
  // The second call asks for 9 under a key already granted, and gets the first answer back with no
  // further money, so the balance stays at 1.
  EXPECT_EQ(pay({{"amount", 9}, {"key", "a"}}), Json({{"paid", 1}})) << "a grant is answered again";
  EXPECT_DOUBLE_EQ(dollars(), 1);

  engine::LogCapture log;
  EXPECT_EQ(status({{"amount", 11}, {"key", "b"}}), 429) << "over the cap per call";
  // A payment of exactly 10 is within the cap per call. The day's total is now 1 + 10 = 11, so the
  // next 5 would make 16, over the 15 allowed.
  EXPECT_EQ(status({{"amount", 10}, {"key", "c"}}), 200);
  EXPECT_EQ(status({{"amount", 5}, {"key", "d"}}), 429) << "over the cap of the day";
  EXPECT_TRUE(log.Contains("over the cap of 15 per day"));
  EXPECT_DOUBLE_EQ(dollars(), 11);
  // The day's total starts again at midnight, so the 5 refused a moment ago now goes through and
  // the balance becomes 11 + 5 = 16.
  _now = _now.AddHours(12);  // the next UTC day
  EXPECT_EQ(status({{"amount", 5}, {"key", "d"}}), 200) << "the refused key is free again";
  EXPECT_DOUBLE_EQ(dollars(), 16);
}

}  // namespace
}  // namespace cloudtest
