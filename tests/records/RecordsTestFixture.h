#pragma once
// The records and services fixture: a fresh engine and data directory, the cloud objects of the
// "Initialize" scene, and the cloud services either embedded or behind a loopback cloud-server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "records/CloudSaveController.h"
#include "records/ProtectedPrefsStore.h"
#include "server/ExchangeServer.h"
#include "server/GameServerFunctions.h"
#include "server/ServerRemoteConfig.h"
#include "server/WalletFunctions.h"
#include "server/WheelFunctions.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/support/ExchangeTesting.h"
#include "tests/support/HonestMatch.h"

namespace recordstest {

enum class Backend { Local, CloudServer };
// The table-test name of a backend (testsupport::RowName).
inline std::string CaseName(Backend backend) { return backend == Backend::Local ? "LocalService" : "CloudServer"; }

inline std::filesystem::path NewTempDir(const std::string& tag) {
  static std::mt19937_64 rng(std::random_device{}());
  auto dir = std::filesystem::temp_directory_path() / ("recordstest-" + tag + "-" + std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Steps frames until pred() holds (real time passes too, for a loopback server's threads).
template <class Pred>
bool PumpUntil(Pred pred, double wallSeconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

template <class T>
typename engine::Task<T>::Value Await(const engine::Task<T>& task, double wallSeconds = 20) {
  EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }, wallSeconds)) << "task did not complete";
  return task.Result();
}

// Writes a stored record's text as it is, bypassing every check (a corrupted record, or a server
// function's change: the version moves on as with any write).
inline void InstallRawWriter(cloud::FunctionRegistry& registry) {
  registry.Register("test_writeRaw", [](cloud::FunctionContext& ctx, const engine::Json& args) -> cloud::FunctionReply {
    ctx.Db()
        .Prepare(
            "INSERT INTO cloud_save (player_id, key, value, updated_at) VALUES (?1, ?2, ?3, '') "
            "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, version = cloud_save.version + 1")
        .Bind(1, ctx.PlayerId())
        .Bind(2, args.at("key").get<std::string>())
        .Bind(3, args.at("text").get<std::string>())
        .Run();
    return cloud::FunctionReply::Ok();
  });
}

// Moves a stored record's version on without changing its text, as a server function that wrote
// it would (the next save naming the old version is a conflict).
inline void InstallVersionBump(cloud::FunctionRegistry& registry) {
  registry.Register("test_bumpVersion", [](cloud::FunctionContext& ctx, const engine::Json& args) {
    ctx.Db()
        .Prepare("UPDATE cloud_save SET version = version + 1 WHERE player_id = ?1 AND key = ?2")
        .Bind(1, ctx.PlayerId())
        .Bind(2, args.at("key").get<std::string>())
        .Run();
    return cloud::FunctionReply::Ok();
  });
}

// The ledger rows of one balance of the calling player: {"rows": n, "sum": total change}.
inline void InstallLedgerReader(cloud::FunctionRegistry& registry) {
  registry.Register("test_ledger", [](cloud::FunctionContext& ctx, const engine::Json& args) -> cloud::FunctionReply {
    auto st = ctx.Db().Prepare(
        "SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, ctx.PlayerId()).Bind(2, args.at("balance").get<std::string>());
    st.Step();
    return cloud::FunctionReply::Ok({{"rows", st.Int(0)}, {"sum", static_cast<double>(st.Int(1)) / 1e6}});
  });
}

inline void InstallAll(cloud::FunctionRegistry& registry) {
  GameServerFunctions::Install(registry);
  InstallRawWriter(registry);
  InstallVersionBump(registry);
  InstallLedgerReader(registry);
}

class RecordsFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartUp(Backend::Local); }
  void TearDown() override { ShutDown(); }

  void StartUp(Backend backend) {
    engine::Engine::Reset();
    engine::Settings::Clear();
    ServerRemoteConfig::Clear();
    _root = NewTempDir("rec");
    engine::Application::SetDataPath(_root / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    // Mid-season 2 of the authored calendar.
    engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2027, 2, 10, 12, 0, 0));
    engine::Settings::Set("cloud.timeoutSeconds", "5");
    // Tests seed dollars and piggy banks through the service's testing-only function.
    WheelFunctions::AllowTestingSeed(true);
    if (backend == Backend::CloudServer) {
      cloud::LocalServiceOptions options;
      options.DataDirectory = _root / "server";
      options.RemoteConfigDirectory = engine::Application::ContentPath() / "remote_config";
      _serverService = std::make_unique<cloud::LocalCloudService>(options);
      ASSERT_TRUE(_serverService->Open());
      InstallAll(_serverService->Functions());
      _server = std::make_unique<cloud::CloudHttpServer>(*_serverService);
      ASSERT_GT(_server->Start(0), 0);
      engine::Settings::Set("cloud.url", _server->Url());
    }
    _backend = backend;
  }

  // The embedded service takes every pay id of the exchange's form as verified (no exchange exists
  // yet); until this, every validateId answers 503.
  void AcceptPayIds() {
    struct Accepting : PayIdVerifier {
      Verdict Verify(const std::string&, const std::string& payId) override {
        return WalletFunctions::IsPayIdForm(payId) ? Verdict::Verified : Verdict::Unknown;
      }
    };
    WalletFunctions::SetPayIdVerifier(std::make_shared<Accepting>());
  }

  // A real exchange on loopback in this process, where transfers are booked (the service's settings
  // point at it); a pay id is valid there once ExchangeKnows(payId) says so, or for every
  // well-formed pay id through AcceptPayIds.
  std::string StartExchange() {
    ExchangeServer::Config config;
    config.PartnerKey = sdk::Secret(testsupport::ExchangeTestKey);
    config.Testing = true;
    _exchange = std::make_unique<ExchangeServer>(config);
    EXPECT_TRUE(_exchange->Open(_root / "exchange", nullptr));
    EXPECT_GT(_exchange->Start(0), 0);
    engine::Settings::Set("exchange.url", _exchange->Url());
    engine::Settings::Set("exchange.partnerKey", testsupport::ExchangeTestKey);
    engine::Settings::Set("exchange.timeoutSeconds", "1");
    // The wallet reads the coin price there too.
    engine::Settings::Set("wallet.exchange_api_url", _exchange->Url());
    return _exchange->Url();
  }
  void ExchangeKnows(const std::string& payId) {
    EXPECT_EQ(testsupport::SetExchange(_exchange->Url(), "payId", {{"payId", payId}, {"valid", true}}), 200);
  }

  void ShutDown() {
    WalletFunctions::SetPayIdVerifier(nullptr);
    WheelFunctions::AllowTestingSeed(false);
    cloud::CloudServices::Shutdown();
    if (_server) _server->Stop();
    _server.reset();
    _serverService.reset();
    if (_exchange) _exchange->Stop();
    _exchange.reset();
    engine::Engine::Reset();
    engine::Settings::Clear();
    engine::DateTime::ResetUtcStart();
    CloudSaveController::InternetAvailable = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }

  // The cloud objects of the first scene, as the start-up builds them.
  void BuildServices() {
    _objects = engine::GameObject::Create("CloudServices");
    _objects->AddComponent<RemoteConfigDataManager>();
    _objects->AddComponent<CloudServicesManager>();
    _objects->AddComponent<CloudCodeManager>();
    _objects->AddComponent<GoogleSignInManager>();
    _objects->AddComponent<CloudAuthManager>();
    _objects->AddComponent<CloudSaveController>();
    // The embedded service also answers the corrupting test writer.
    cloud::CloudServices::SetFunctionInstaller(InstallAll);
  }

  bool InitializeServices() {
    auto* manager = CloudServicesManager::Instance();
    Await(manager->InitializeCloudServiceAsync());
    return manager->IsCloudServicesInited();
  }

  // Start-up up to "records loaded": services, sign-in on the ready event, the load-all.
  bool StartUpToRecordsLoaded() {
    if (!InitializeServices()) return false;
    int loaded = 0;
    auto sub = CloudSaveController::OnCloudSaveDataLoaded.Subscribe([&] { ++loaded; });
    CloudServicesManager::OnCloudServicesReady.Raise();
    bool ok = PumpUntil([&] { return loaded > 0; });
    LoadedEvents += loaded;
    return ok;
  }

  // Lets every save in flight land.
  bool DrainSaves() {
    return PumpUntil(
        [] { return !CloudSaveController::Instance() || CloudSaveController::Instance()->PendingSaveCount() == 0; });
  }

  CloudSaveController& Hub() { return *CloudSaveController::Instance(); }

  cloud::LocalCloudService& Service() {
    if (_serverService) return *_serverService;
    return *cloud::CloudServices::LocalService();
  }

  // The signed-in player's stored records.
  std::map<std::string, std::string> StoredRecords() {
    auto r = Await(cloud::CloudSave::LoadAll());
    EXPECT_TRUE(r.Ok) << r.Error;
    return r.Data;
  }
  std::optional<engine::Json> Stored(const std::string& key) {
    auto all = StoredRecords();
    auto it = all.find(key);
    if (it == all.end()) return std::nullopt;
    return engine::json::Parse(it->second);
  }
  void WriteRaw(const std::string& key, const std::string& text) {
    engine::Json args{{"key", key}, {"text", text}};
    auto r = Await(cloud::CloudFunctions::Call("test_writeRaw", args));
    ASSERT_TRUE(r.IsSuccess()) << r.Error;
  }
  cloud::FunctionResult Call(const std::string& name, engine::Json args) {
    return Await(cloud::CloudFunctions::Call(name, std::move(args)));
  }
  // Moves the service's clock on: the UTC clock the embedded service (and an in-process
  // cloud-server) reads; a fixture running the cloud-server program sets its testing clock's.
  std::function<void(double)> AdvanceServiceClock = [](double seconds) {
    engine::DateTime::SetUtcStart(engine::DateTime::UtcNow().AddSeconds(seconds));
  };
  // Trophies and battle tokens the only way the service grants them: the end-of-match grants of hunt
  // matches it sees last their 90 s, each within a match's most (24 trophies, 3 tokens).
  void EarnCounters(int trophies, int battleTokens) {
    while (trophies > 0 || battleTokens > 0) {
      int t = std::min(trophies, 24), b = std::min(battleTokens, 3);
      const std::string match = "counted-" + engine::NewGuid();
      ASSERT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
      AdvanceServiceClock(90);
      engine::Json data = engine::Json::array();
      if (t > 0) data.push_back({{"Field", 5}, {"Amount", t}});
      if (b > 0) data.push_back({{"Field", 4}, {"Amount", b}});
      auto r =
          Call("updateBankDataBatch",
               {{"Count", data.size()}, {"Data", data.dump()}, {"requestId", match + ":ENDGAME"}, {"matchId", match}});
      ASSERT_TRUE(r.IsSuccess() && r.Reply.value("status", false)) << r.Reply.dump();
      trophies -= t;
      battleTokens -= b;
    }
  }
  // Dollars seeded by the service's testing-only function (the fixture's service allows it; a
  // cloud-server program is started with --testing-seed), in credits within the per-call cap.
  void EarnDollars(double dollars) {
    for (double left = dollars; left > 1e-9;) {
      double part = std::min(left, 50.0);
      auto r = Call("seedTestingDollars", {{"dollars", part}, {"requestId", engine::NewGuid()}});
      ASSERT_TRUE(r.IsSuccess()) << "the seed of " << part << " was refused: " << r.Status << " " << r.Reply.dump();
      left -= part;
    }
  }

  // An app restart on the same device: everything in memory goes, the data directory stays.
  void RestartApp() {
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    engine::PlayerPrefs::Close();
    ProtectedPrefsStore::Close();
    BuildServices();
  }

  std::filesystem::path _root;
  Backend _backend = Backend::Local;
  std::unique_ptr<cloud::LocalCloudService> _serverService;
  std::unique_ptr<cloud::CloudHttpServer> _server;
  std::unique_ptr<ExchangeServer> _exchange;
  engine::GameObject* _objects = nullptr;
  int LoadedEvents = 0;
};

}  // namespace recordstest
