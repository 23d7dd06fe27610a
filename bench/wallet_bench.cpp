// A transfer from the press to its re-read history row: "transferRequest" (debit, send to the
// exchange after the commit, settle) and the history record read back with the booked row, through
// the embedded service and through the HTTP server on loopback, with a real exchange on loopback
// (median and 99th percentile per transfer; the balance is topped up outside the timing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "common/AppConstants.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Json.h"
#include "platform/http/HttpClient.h"
#include "records/CloudDataConstants.h"
#include "server/ExchangeServer.h"
#include "server/GameServerFunctions.h"
#include "server/WalletFunctions.h"
#include "services/OrbelFabHashCreator.h"
#include "support/CloudBench.h"

namespace {

using Clock = std::chrono::steady_clock;
using GromvarConstants::CloudDataConstants;
// Measures a wallet transfer end to end, with client, cloud service and exchange in one process.
// Bench sets everything up in its constructor, from the exchange and the settings that point at it
// to a signed-in player with a validated pay id, and takes it down in its destructor.
// TransferToRow then alternates TopUp, outside the time, with the timed Transfer. Much of the
// set-up is process-wide state (engine, settings, clock, verifier, cloud client), so only one
// Bench may exist at a time.
constexpr const char* kPayId = "123456789";
// Goes both into the exchange's config and into "exchange.partnerKey", so the two ends hold the
// same key.
constexpr const char* kKey = "bench-partner-key";

template <class T>
T Wait(const engine::Task<T>& task) {
  // Completions may need this thread to run them, so it drains the queue instead of blocking.
  // There is no time-out: the task must finish.
  while (!task.IsDone()) {
    if (engine::Dispatcher::Drain() == 0) std::this_thread::yield();
  }
  return task.Result();
}

// The bench's own top-up, ledgered like every balance change (never installed in the game).
void Install(cloud::FunctionRegistry& registry) {
  GameServerFunctions::Install(registry);
  // Credits 10, the withdrawAmount of one transfer, so one top-up pays for one Transfer.
  registry.Register("bench_topUp", [](cloud::FunctionContext& ctx, const engine::Json&) {
    ctx.ReturnToBalance(CloudDataConstants::CS_PlayerUSDData, 10, "bench");
    return cloud::FunctionReply::Ok();
  });
}

// Decides by the form of the pay id alone, so validation needs no outside lookup.
struct Accepting : PayIdVerifier {
  Verdict Verify(const std::string&, const std::string& payId) override {
    return WalletFunctions::IsPayIdForm(payId) ? Verdict::Verified : Verdict::Unknown;
  }
};

class Bench {
 public:
  // Any failed step returns early and leaves Ok false; the destructor still runs and copes with
  // members that were never made.
  explicit Bench(bool loopback) {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    engine::Settings::Clear();
    _dir = std::filesystem::temp_directory_path() / ("wallet-bench-" + std::to_string(std::random_device{}()));
    engine::Application::SetDataPath(_dir / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    // 200 iterations credit 200 x 10 = 2,000 to one player, far below this cap, so the daily limit
    // does not cut a top-up short.
    engine::Settings::Set("cloud.caps.Player_USD_Balance.perDay", "1000000000");
    ExchangeServer::Config config;
    config.PartnerKey = sdk::Secret(kKey);
    config.Testing = true;
    _exchange = std::make_unique<ExchangeServer>(config);
    if (!_exchange->Open(_dir / "exchange", nullptr) || _exchange->Start(0) <= 0) return;
    // The URL is read after Start(0), since the port is chosen only then.
    engine::Settings::Set("exchange.url", _exchange->Url());
    engine::Settings::Set("exchange.partnerKey", kKey);
    http::HttpRequest known;
    known.Method = http::HttpMethod::Post;
    known.Url = _exchange->Url() + "/testing/payId";
    known.Body = engine::Json{{"payId", kPayId}, {"valid", true}}.dump();
    known.ContentType = "application/json";
    if (http::HttpClient::Perform(known).Status != 200) return;
    WalletFunctions::SetPayIdVerifier(std::make_shared<Accepting>());
    if (loopback)
      _cloud = std::make_unique<benchsupport::LoopbackCloud>(_dir / "server", Install);
    else
      cloud::CloudServices::SetFunctionInstaller(Install);
    // The functions are in place before this, by server or installer, and `||` keeps the sign-in
    // from starting unless the initialization succeeded.
    if (!Wait(cloud::CloudServices::Initialize({"testing"})).Ok || !Wait(cloud::Authentication::SignInAnonymously()).Ok)
      return;
    std::string player = cloud::Authentication::PlayerId(), requestId = engine::NewGuid(), stamp = "1";
    // The hash covers the same values as the fields beside it, plus the player id, which is not
    // sent as a field. A change to one must be made in both.
    engine::Json verify = {{"playerMail", ""},
                           {"receiverId", kPayId},
                           {"timestamp", stamp},
                           {"requestId", requestId},
                           {"hash", OrbelFabHashCreator::CreateHash({player, "", kPayId, stamp, requestId}, 10)}};
    if (Wait(cloud::CloudFunctions::Call("validateId", verify)).Status != 200) return;
    // Old enough to transfer.
    engine::DateTime::SetUtcStart(engine::DateTime::UtcNow().AddSeconds(86401));
    Ok = true;
  }
  ~Bench() {
    // Client first, then the cloud server, then the exchange it calls, so nothing is stopped while
    // something above it still runs.
    cloud::CloudServices::Shutdown();
    _cloud.reset();
    if (_exchange) _exchange->Stop();
    WalletFunctions::SetPayIdVerifier(nullptr);
    engine::Engine::Reset();
    engine::Settings::Clear();
    engine::DateTime::ResetUtcStart();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  bool TopUp() { return Wait(cloud::CloudFunctions::Call("bench_topUp", engine::Json::object())).IsSuccess(); }
  // The press, then the history read back until it holds the booked row.
  bool Transfer() {
    std::string id = engine::NewGuid();
    // The stripped id is used in the hash, in the arguments and in the search of the history, so
    // all three must see the same form.
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    std::string stamp = "1", withdraw = "10.00000000";
    // Amounts are passed as text, so the hash and the arguments hold the same digits;
    // "10.00000000" and "10" would hash differently.
    std::string hash = OrbelFabHashCreator::CreateHash(
        {GromvarConstants::AppConstants::CLOUD_ProjectID(), cloud::CloudServices::EnvironmentId(),
         cloud::Authentication::PlayerId(), stamp, id, kPayId, "ZQV", "0.00000000", withdraw},
        10);
    engine::Json args = {{"receiverId", kPayId},
                         {"currency", "ZQV"},
                         {"transferAmount", "0.00000000"},
                         {"withdrawAmount", withdraw},
                         {"transactionId", id},
                         {"timestamp", stamp},
                         {"hash", hash}};
    if (Wait(cloud::CloudFunctions::Call("transferRequest", args)).Status != 200) return false;
    auto read = Wait(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerTransactionData}));
    auto it = read.Data.find(CloudDataConstants::CS_PlayerTransactionData);
    // Looks for the id in the record's raw text: it proves the row is there, not what state it is
    // in.
    return read.Ok && it != read.Data.end() && it->second.find(id) != std::string::npos;
  }

  bool Ok = false;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<ExchangeServer> _exchange;
  std::unique_ptr<benchsupport::LoopbackCloud> _cloud;
};

void TransferToRow(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("the service, the exchange or the verification did not start");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    if (!bench.TopUp()) {
      state.SkipWithError("the top-up failed");
      break;
    }
    auto start = Clock::now();
    bool ok = bench.Transfer();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the transfer was not booked and read back");
      break;
    }
    // Reached only by a transfer that succeeded, so failures add no sample.
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  // With 200 samples the median is index llround(0.5 x 199) = 100 and the 99th percentile index
  // llround(197.01) = 197 of the sorted times.
  benchsupport::Percentiles(state, ms);
}

void BM_TransferToRereadRow_InProcess(benchmark::State& state) { TransferToRow(state, false); }
void BM_TransferToRereadRow_Loopback(benchmark::State& state) { TransferToRow(state, true); }

}  // namespace

// Manual time makes the reported figure the one given to SetIterationTime; without it the top-ups
// would count too.
BENCHMARK(BM_TransferToRereadRow_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TransferToRereadRow_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
