// The game's server-side money and save paths: a keyed dollar credit ("increaseUSDBalance" for a
// match the service saw start) and a versioned whole-record save ("SaveObjectData"), through the
// embedded service and through the HTTP server on loopback (median and 99th percentile per call);
// and the service under 32 clients on keep-alive connections, each its own player playing matches
// (a start, then the match's credit; requests per second and the 99th percentile). No clock moves
// here, so a hunt match's least length is 0; the credit's fact checks still run.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "server/GameServerFunctions.h"
#include "support/CloudBench.h"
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

// Caps far above what a run credits, new players and matches without a limit, and matches that may
// end at once, so every call is a full credit.
void LiftCaps() {
  engine::Settings::Set("cloud.caps.Player_USD_Balance.perCall", "1000000");
  engine::Settings::Set("cloud.caps.Player_USD_Balance.perDay", "1000000000");
  engine::Settings::Set("cloud.signIn.anonymousPerHour", "1000000");
  engine::Settings::Set("cloud.match.maxPerDay", "1000000");
  engine::Settings::Set("cloud.match.Hunt.minSeconds", "0");
  engine::Settings::Set("cloud.match.Hunt.creditFullSeconds", "1");
}

class Bench {
 public:
  explicit Bench(bool loopback) {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    engine::Settings::Clear();
    LiftCaps();
    _dir = std::filesystem::temp_directory_path() / ("server-bench-" + std::to_string(std::random_device{}()));
    engine::Application::SetDataPath(_dir / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    if (loopback) {
      _cloud = std::make_unique<benchsupport::LoopbackCloud>(_dir / "server", GameServerFunctions::Install);
    } else {
      cloud::CloudServices::SetFunctionInstaller(GameServerFunctions::Install);
    }
    Ok = Wait(cloud::CloudServices::Initialize({"testing"})).Ok && Wait(cloud::Authentication::SignInAnonymously()).Ok;
  }
  ~Bench() {
    cloud::CloudServices::Shutdown();
    _cloud.reset();
    engine::Engine::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  int Port() const { return _cloud ? _cloud->Port() : -1; }
  // The WAL checkpoints made off the calls' path, and the longest one (what a call waited for
  // when they ran inside commits).
  void CountCheckpoints(benchmark::State& state) {
    if (!_cloud || !_cloud->Service()) return;
    state.counters["wal_checkpoints"] = static_cast<double>(_cloud->Service()->WalCheckpoints());
    state.counters["longest_checkpoint_ms"] = _cloud->Service()->LongestWalCheckpoint() * 1000;
  }

  bool Ok = false;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<benchsupport::LoopbackCloud> _cloud;
};

// Times one call per iteration, after its untimed `prepare`; each answers whether it succeeded.
template <class Call, class Prepare>
void PerCall(benchmark::State& state, bool loopback, Call call, Prepare prepare) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    if (!prepare(i)) {
      state.SkipWithError("the call could not be prepared");
      break;
    }
    auto start = Clock::now();
    bool ok = call(i++);
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the call failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms, true);
}

std::string MatchId(int i) { return "bench-match-" + std::to_string(i); }

// The match the credit names, started before the credit is timed.
bool StartMatch(int i) {
  return Wait(cloud::CloudFunctions::Call("matchStarted", {{"matchId", MatchId(i)}, {"mode", 0}, {"gameMode", 0}}))
      .IsSuccess();
}

bool KeyedCredit(int i) {
  auto r = Wait(cloud::CloudFunctions::Call("increaseUSDBalance",
                                            {{"amount", 0.01}, {"matchId", MatchId(i)}, {"source", "match"}}));
  return r.IsSuccess();
}

bool Nothing(int) { return true; }

// A stats record saved whole against the version the previous save answered.
struct VersionedSaver {
  int64_t Version = 0;
  bool operator()(int i) {
    engine::Json stats = {{"UnlockedHero", i % 7 + 1}, {"InitialData", {1, 2, 3, 4}}};
    auto r = Wait(cloud::CloudFunctions::Call(
        "SaveObjectData",
        {{"SaveDataKey", "Player_Stats_Data"}, {"SaveDataValue", stats}, {"SaveDataVersion", Version}}));
    if (!r.IsSuccess() || !r.Reply.contains("version")) return false;
    Version = r.Reply["version"].get<int64_t>();
    return true;
  }
};

void BM_KeyedDollarCredit_InProcess(benchmark::State& state) { PerCall(state, false, KeyedCredit, StartMatch); }
void BM_KeyedDollarCredit_Loopback(benchmark::State& state) { PerCall(state, true, KeyedCredit, StartMatch); }
void BM_VersionedRecordSave_InProcess(benchmark::State& state) { PerCall(state, false, VersionedSaver{}, Nothing); }
void BM_VersionedRecordSave_Loopback(benchmark::State& state) { PerCall(state, true, VersionedSaver{}, Nothing); }

// ---- 32 clients ---------------------------------------------------------------------------------

using benchsupport::Connection;

void BM_Service32Clients(benchmark::State& state) {
  Bench bench(true);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  benchsupport::ManyClients(
      state, bench.Port(), 32, 2.0,
      [](Connection& connection, const std::string& token, int c, int m, std::vector<double>& ms) {
        const std::string match = "c" + std::to_string(c) + "-" + std::to_string(m);
        engine::Json started = {{"name", "matchStarted"}, {"args", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}}};
        engine::Json credit = {{"name", "increaseUSDBalance"},
                               {"args", {{"amount", 0.01}, {"matchId", match}, {"source", "match"}}}};
        for (const engine::Json* call : {&started, &credit}) {
          auto one = Clock::now();
          auto reply = connection.Post("functions/call", call->dump(), token);
          // A refusal comes back as a reply with its own status: it counts as a failure here.
          auto parsed = engine::json::Parse(reply.second);
          if (reply.first != 200 || !parsed || parsed->value("status", 0) != 200) return false;
          ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - one).count());
        }
        return true;
      },
      true);
  bench.CountCheckpoints(state);
}

BENCHMARK(BM_KeyedDollarCredit_InProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_KeyedDollarCredit_Loopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_VersionedRecordSave_InProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_VersionedRecordSave_Loopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_Service32Clients)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
