/*
 * Runs cloud client tests over either of two backends: a service embedded in the client, or the
 * same kind of service behind a loopback HTTP server. SetUp builds a fresh folder tree, fills the
 * engine's global settings, starts the chosen backend and then initializes the client against it;
 * TearDown takes these apart from the client inwards. Both backends get the same set of test
 * functions, several of which deliberately break a rule or fail halfway, so that tests can look at
 * what was kept. Service() gives a test the answering service without it having to know which
 * backend is in use.
 */
#include "CloudTestSupport.h"

#include <random>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"

namespace cloudtest {

// The generator is seeded once per process and advances on each call, so two calls with the same
// tag still get different folders.
std::filesystem::path NewTempDir(const std::string& tag) {
  static std::mt19937_64 rng(std::random_device{}());
  auto dir = std::filesystem::temp_directory_path() / ("cloudtest-" + tag + "-" + std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Binary mode writes the text byte for byte, with no newline translation, and an existing file is
// replaced. Missing parent folders are created first, because opening the stream would not create
// them.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file that cannot be opened reads as an empty string, so a caller may append the contents of a
// file that might not exist.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string GoogleIdentitiesFixture() {
  engine::Json list = engine::Json::array();
  list.push_back({{"UserId", kAliceGoogleId},
                  {"Email", "alice@example.com"},
                  {"DisplayName", "Alice"},
                  {"IdToken", kAliceToken},
                  {"ServerAuthCode", "code-alice"}});
  list.push_back({{"UserId", "google-user-bob"},
                  {"Email", "bob@example.com"},
                  {"DisplayName", "Bob"},
                  {"IdToken", kBobToken},
                  {"ServerAuthCode", "code-bob"}});
  return list.dump();
}

engine::DateTime WallClock() {
  return engine::DateTime::FromUnixMilliseconds(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

void InstallTestFunctions(cloud::FunctionRegistry& registry) {
  using cloud::FunctionContext;
  using cloud::FunctionReply;
  using engine::Json;
  registry.Register("echo", [](FunctionContext& ctx, const Json& args) {
    return FunctionReply::Ok({{"args", args}, {"player", ctx.PlayerId()}, {"environment", ctx.Environment()}});
  });
  registry.Register("saveRecord", [](FunctionContext& ctx, const Json& args) {
    ctx.Save(args.at("key").get<std::string>(), args.at("value"));
    return FunctionReply::Ok({{"statusNotification", "saved"}});
  });
  registry.Register("refuse", [](FunctionContext& ctx, const Json& args) {
    // The write comes before the refusal, which gives a test something to look for after a refused
    // call.
    ctx.Save("Refused_Write", Json{{"written", true}});
    int status = args.at("status").get<int>();
    return FunctionReply::Refuse(status, {{"status", status}, {"message", "refused"}});
  });
  // The return type is spelled out because the body only throws; without it the lambda would be
  // deduced to return void and not fit the others.
  registry.Register("throwAfterWrite", [](FunctionContext& ctx, const Json&) -> FunctionReply {
    ctx.Save("Thrown_Write", Json{{"written", true}});
    throw std::runtime_error("handler failure");
  });
  registry.Register(
      "credit",
      [](FunctionContext& ctx, const Json& args) {
        // The id may be absent, text or another JSON kind. Text is taken with get, since dump
        // would wrap it in quotes, while a number such as 7 becomes "7".
        auto match = args.find("matchId");
        std::string reference = match == args.end()  ? ""
                                : match->is_string() ? match->get<std::string>()
                                                     : match->dump();
        double balance = ctx.ChangeBalance("Player_USD_Balance", args.at("amount").get<double>(), reference);
        return FunctionReply::Ok({{"balance", balance}});
      },
      cloud::FunctionOptions{"matchId"});
  registry.Register("grantGold", [](FunctionContext& ctx, const Json& args) {
    double gold = ctx.ChangeBalance("Player_Bank_Data.PlayerGold", args.at("amount").get<double>(), "grant");
    return FunctionReply::Ok({{"gold", gold}});
  });
  registry.Register("sneakyCredit", [](FunctionContext& ctx, const Json&) {
    // This stores the balance as a plain record and goes round ChangeBalance, the call the other
    // functions use to move money.
    ctx.Save("Player_USD_Balance", 1000.0);
    return FunctionReply::Ok();
  });
  registry.Register("ledgerOnly", [](FunctionContext& ctx, const Json&) {
    // The opposite mismatch to "sneakyCredit": a ledger row says 5 was added (5000000 millionths),
    // while the balance record is not touched.
    ctx.Db()
        .Prepare(
            "INSERT INTO ledger (player_id, balance, delta_micros, balance_after_micros, function, reference, "
            "created_at) VALUES (?1, 'Player_USD_Balance', 5000000, 5000000, 'ledgerOnly', '', '')")
        .Bind(1, ctx.PlayerId())
        .Run();
    return FunctionReply::Ok();
  });
  registry.Register(
      "refundedTransfer",
      [](FunctionContext& ctx, const Json& args) {
        // Taking 2 and giving 2 back leaves the balance where it was, for example 5, 3, 5, with
        // both changes under the same reference. Unlike "refuse", this refusal also sets
        // KeepWrites.
        ctx.ChangeBalance("Player_USD_Balance", -2, args.value("transactionId", std::string()));
        ctx.ChangeBalance("Player_USD_Balance", 2, args.value("transactionId", std::string()));
        ctx.Save("Player_Transaction_History", Json{{"Count", 1}, {"Transactions", Json::array({{{"S", 1}}})}});
        FunctionReply r = FunctionReply::Refuse(502, {{"status", 502}, {"message", "exchange failed"}});
        r.KeepWrites = true;
        return r;
      },
      cloud::FunctionOptions{"transactionId"});
  registry.Register("ledgerSum", [](FunctionContext& ctx, const Json&) {
    // COUNT without grouping gives one row even for an empty ledger, so a single Step is enough,
    // and COALESCE turns the NULL sum of no rows into 0. The sum is in millionths: 3000000 is
    // answered as 3.0.
    auto st = ctx.Db().Prepare(
        "SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, ctx.PlayerId()).Bind(2, std::string("Player_USD_Balance"));
    st.Step();
    return FunctionReply::Ok(
        {{"rows", st.Int(0)}, {"sum", st.Int(1) / 1e6}, {"balance", ctx.Balance("Player_USD_Balance")}});
  });
}

std::string CaseName(BackendKind kind) { return kind == BackendKind::Local ? "Local" : "CloudServer"; }

void CloudClientTest::SetUp() {
  // Engine state and settings are global to the process, so whatever an earlier test left is
  // cleared before anything is set.
  engine::Engine::Reset();
  engine::Settings::Clear();
  _root = NewTempDir("client");
  _clientData = _root / "client";
  _content = _root / "content";
  std::filesystem::create_directories(_clientData);
  engine::Application::SetDataPath(_clientData);
  engine::Application::SetContentPath(_content);
  engine::Settings::Set("google.identities", GoogleIdentitiesFixture());
  engine::Settings::Set("cloud.timeoutSeconds", "5");
  // The two environments differ in MinTransfer, 1.5 here and 9 in production, so a test can tell
  // which file was served.
  WriteFile(_content / "remote_config" / "testing.json",
            R"({"GameConfig":{"MinTransfer":1.5,"SupportURL":"https://example.com/help"},"Plain":"a text","Count":3})");
  WriteFile(_content / "remote_config" / "production.json", R"({"GameConfig":{"MinTransfer":9}})");

  if (IsHttp()) {
    cloud::LocalServiceOptions options;
    options.DataDirectory = _root / "server";
    options.RemoteConfigDirectory = _content / "remote_config";
    options.Clock = WallClock;
    _serverService = std::make_unique<cloud::LocalCloudService>(options);
    ASSERT_TRUE(_serverService->Open());
    // The functions are registered before the server starts, so no request can arrive while the
    // registry is still being filled.
    InstallTestFunctions(_serverService->Functions());
    _server = std::make_unique<cloud::CloudHttpServer>(*_serverService);
    // Port 0 leaves the choice of a free port to the system, so the address for the client can
    // only be read after Start.
    ASSERT_GT(_server->Start(0), 0);
    engine::Settings::Set("cloud.url", _server->Url());
  } else {
    // The embedded service belongs to CloudServices, so its functions go in through an installer,
    // which has to be set before Initialize.
    cloud::CloudServices::SetFunctionInstaller(InstallTestFunctions);
  }
  auto init = Await(cloud::CloudServices::Initialize({"testing"}));
  ASSERT_TRUE(init.Ok) << init.Error;
}

// The order matters: the client goes first so it makes no more calls, then the server, and the
// service last, because the server was built on a reference to it. The error code overload keeps a
// folder that cannot be removed from throwing out of the teardown.
void CloudClientTest::TearDown() {
  cloud::CloudServices::Shutdown();
  if (_server) _server->Stop();
  _server.reset();
  _serverService.reset();
  engine::Engine::Reset();
  engine::Settings::Clear();
  std::error_code ec;
  std::filesystem::remove_all(_root, ec);
}

cloud::LocalCloudService& CloudClientTest::Service() {
  if (_serverService) return *_serverService;
  auto* s = cloud::CloudServices::LocalService();
  if (!s) throw std::runtime_error("no embedded service");
  return *s;
}

std::filesystem::path CloudClientTest::ServiceDataDir() { return Service().Options().DataDirectory; }

// Behind HTTP the server and its registered functions keep running, so only the embedded backend
// needs its installer again. A failed assertion returns from this helper alone; the calling test
// carries on.
void CloudClientTest::RestartClient(const std::string& environment) {
  cloud::CloudServices::Shutdown();
  if (!IsHttp()) cloud::CloudServices::SetFunctionInstaller(InstallTestFunctions);
  auto init = Await(cloud::CloudServices::Initialize({environment}));
  ASSERT_TRUE(init.Ok) << init.Error;
}

}  // namespace cloudtest
