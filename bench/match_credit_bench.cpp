// A keyed match credit ("increaseUSDBalance" with its "matchId") with the service's fact checks:
// the match it saw start, its end, its length and the mode's cap. Through the embedded service and
// through the HTTP server on loopback, one credit per iteration (median and 99th percentile); and
// 32 clients on keep-alive connections, each its own player playing matches (start, then credit)
// as fast as the service answers (requests per second, 99th percentile). The matches are started
// beforehand, each lasting its 90 s on the service's clock. The same file builds against the tree
// before these checks, for the side-by-side figures.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "server/GameServerFunctions.h"
#include "support/RawConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class T>
T Wait(const engine::Task<T>& task) {
  while (!task.IsDone()) {
    if (engine::Dispatcher::Drain() == 0) std::this_thread::yield();
  }
  return task.Result();
}

class Bench {
 public:
  explicit Bench(bool loopback, bool instantMatches = false) {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    engine::Settings::Clear();
    // Caps far above what a run credits, and new players without a limit, so every call is a full credit.
    engine::Settings::Set("cloud.caps.Player_USD_Balance.perCall", "1000000");
    engine::Settings::Set("cloud.caps.Player_USD_Balance.perDay", "1000000000");
    engine::Settings::Set("cloud.signIn.anonymousPerHour", "1000000");
    engine::Settings::Set("cloud.match.maxPerDay", "1000000");
    if (instantMatches) {
      engine::Settings::Set("cloud.match.Hunt.minSeconds", "0");
      engine::Settings::Set("cloud.match.Hunt.creditFullSeconds", "1");
    }
    _dir = std::filesystem::temp_directory_path() / ("match-credit-bench-" + std::to_string(std::random_device{}()));
    engine::Application::SetDataPath(_dir / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    if (loopback) {
      cloud::LocalServiceOptions options;
      options.DataDirectory = _dir / "server";
      _service = std::make_unique<cloud::LocalCloudService>(options);
      _service->Open();
      GameServerFunctions::Install(_service->Functions());
      _server = std::make_unique<cloud::CloudHttpServer>(*_service);
      _server->Start(0);
      engine::Settings::Set("cloud.url", _server->Url());
    } else {
      cloud::CloudServices::SetFunctionInstaller(GameServerFunctions::Install);
    }
    Ok = Wait(cloud::CloudServices::Initialize({"testing"})).Ok && Wait(cloud::Authentication::SignInAnonymously()).Ok;
  }
  ~Bench() {
    cloud::CloudServices::Shutdown();
    if (_server) _server->Stop();
    _server.reset();
    _service.reset();
    engine::Engine::Reset();
    engine::Settings::Clear();
    engine::DateTime::ResetUtcStart();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  int Port() const { return _server ? _server->Port() : -1; }
  // `count` hunt matches started one after the other, each lasting 90 s on the service's clock.
  bool PlayMatches(int count) {
    for (int i = 0; i < count; ++i) {
      auto r = Wait(cloud::CloudFunctions::Call("matchStarted", {{"matchId", Match(i)}, {"mode", 0}, {"gameMode", 0}}));
      if (!r.IsSuccess()) return false;
      engine::DateTime::SetUtcStart(engine::DateTime::UtcNow().AddSeconds(90));
    }
    return true;
  }
  static std::string Match(int i) { return "bench-match-" + std::to_string(i); }

  bool Ok = false;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<cloud::LocalCloudService> _service;
  std::unique_ptr<cloud::CloudHttpServer> _server;
};

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(std::llround(q * static_cast<double>(ms.size() - 1))))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
}

constexpr int kCredits = 2000;

void CreditEach(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok || !bench.PlayMatches(kCredits)) {
    state.SkipWithError("the matches could not be started");
    return;
  }
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    auto r = Wait(cloud::CloudFunctions::Call("increaseUSDBalance",
                                              {{"amount", 0.01}, {"matchId", Bench::Match(i++)}, {"source", "match"}}));
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!r.IsSuccess()) {
      state.SkipWithError("the credit was refused");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  Percentiles(state, ms);
}

void BM_MatchCredit_InProcess(benchmark::State& state) { CreditEach(state, false); }
void BM_MatchCredit_Loopback(benchmark::State& state) { CreditEach(state, true); }

using benchsupport::Connection;

// Each client plays matches back to back: a start, then the match's credit. No clock moves here, so
// a hunt match's least length is set to 0 (its checks still run).
void BM_MatchCredit32Clients(benchmark::State& state) {
  Bench bench(true, true);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  benchsupport::ManyClients(
      state, bench.Port(), 32, 2.0,
      [](Connection& connection, const std::string& token, int c, int m, std::vector<double>& ms) {
        std::string match = "c" + std::to_string(c) + "-" + std::to_string(m);
        engine::Json started = {{"name", "matchStarted"}, {"args", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}}};
        engine::Json credit = {{"name", "increaseUSDBalance"},
                               {"args", {{"amount", 0.01}, {"matchId", match}, {"source", "match"}}}};
        for (const engine::Json* call : {&started, &credit}) {
          auto one = Clock::now();
          auto reply = connection.Post("functions/call", call->dump(), token);
          auto parsed = engine::json::Parse(reply.second);
          if (reply.first != 200 || !parsed || parsed->value("status", 0) != 200) return false;
          ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - one).count());
        }
        return true;
      });
}

}  // namespace

BENCHMARK(BM_MatchCredit_InProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kCredits);
BENCHMARK(BM_MatchCredit_Loopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kCredits);
BENCHMARK(BM_MatchCredit32Clients)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
