// Cloud save speed: a 10 KB record saved through a server-side function and read back, through the
// embedded service and through cloud-server on loopback (median and 99th percentile per round
// trip), and 1,000 saves in a row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "support/CloudBench.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measures a client that writes through a registered function and reads back through the save API.
// Bench owns the whole setup: it picks the embedded service or a loopback server, installs the
// same save function in either, signs in, and takes everything down again. Wait turns each
// asynchronous call into a blocking one by running the dispatcher on the calling thread. The two
// workloads take a loopback flag, so each pair of benchmarks differs only in the transport, and
// they time themselves to keep setup out of the result.
void InstallSave(cloud::FunctionRegistry& registry) {
  registry.Register("benchSave", [](cloud::FunctionContext& ctx, const engine::Json& args) {
    ctx.Save(args.at("key").get<std::string>(), args.at("value"));
    return cloud::FunctionReply::Ok({{"statusNotification", "saved"}});
  });
}

// The fixed seed gives the same 10,240 letters on every run, so results compare like with like;
// the key and JSON quoting come on top of that.
engine::Json Record10KB() {
  std::mt19937 rng(7);
  std::string text;
  for (int i = 0; i < 10 * 1024; ++i) text += static_cast<char>('a' + rng() % 26);
  return {{"Data", text}};
}

// Runs queued callbacks until the task is done, and yields the processor only when a drain found
// nothing to run. There is no time limit.
template <class T>
T Wait(const engine::Task<T>& task) {
  while (!task.IsDone()) {
    if (engine::Dispatcher::Drain() == 0) std::this_thread::yield();
  }
  return task.Result();
}

// One client on a fresh data folder, embedded or talking to a loopback cloud-server.
class Bench {
 public:
  // Old engine state and settings are cleared first, and the random folder name keeps runs apart.
  // The save function has to be in place before Initialize. Sign-in is tried only if that
  // succeeded, and callers must check Ok before using the client.
  explicit Bench(bool loopback) {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    engine::Settings::Clear();
    _dir = std::filesystem::temp_directory_path() / ("cloud-bench-" + std::to_string(std::random_device{}()));
    engine::Application::SetDataPath(_dir / "client");
    if (loopback) {
      _cloud = std::make_unique<benchsupport::LoopbackCloud>(_dir / "server", InstallSave);
    } else {
      cloud::CloudServices::SetFunctionInstaller(InstallSave);
    }
    Ok = Wait(cloud::CloudServices::Initialize({"testing"})).Ok && Wait(cloud::Authentication::SignInAnonymously()).Ok;
  }
  // Teardown runs from the outside in: the client stops while its server still exists, then the
  // server goes, and the folder is deleted last, when both are done with it.
  ~Bench() {
    cloud::CloudServices::Shutdown();
    _cloud.reset();
    engine::Engine::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  bool Save(const std::string& key, const engine::Json& value) {
    return Wait(cloud::CloudFunctions::Call("benchSave", {{"key", key}, {"value", value}})).IsSuccess();
  }
  // A load that comes back without the key counts as a failed read.
  bool Read(const std::string& key) { return Wait(cloud::CloudSave::Load({key})).Has(key); }

  bool Ok = false;

 private:
  std::filesystem::path _dir;
  // Stays null in embedded mode, where resetting it does nothing.
  std::unique_ptr<benchsupport::LoopbackCloud> _cloud;
};

void SaveAndRead10KB(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  auto record = Record10KB();
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    // Keys repeat after 64 records: iteration 64 writes Record_0 again. The player's data
    // therefore stops growing early, and most of the 3,000 iterations overwrite.
    std::string key = "Record_" + std::to_string(i++ % 64);
    auto start = Clock::now();
    // One sample covers both trips; a failed save skips the read.
    bool ok = bench.Save(key, record) && bench.Read(key);
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("save or read failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms, true);
}

// Each save is timed on its own for the percentiles, and the batch as a whole for the iteration
// time. The client outlives the iterations, so the first batch creates the 1,000 records and later
// ones overwrite them.
void ThousandSaves(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  auto record = Record10KB();
  std::vector<double> perSave;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < 1000; ++i) {
      auto one = Clock::now();
      if (!bench.Save("Record_" + std::to_string(i), record)) {
        state.SkipWithError("save failed");
        return;
      }
      perSave.push_back(std::chrono::duration<double, std::milli>(Clock::now() - one).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  benchsupport::Percentiles(state, perSave, true);
}

void BM_SaveRead10KB_InProcess(benchmark::State& state) { SaveAndRead10KB(state, false); }
void BM_SaveRead10KB_Loopback(benchmark::State& state) { SaveAndRead10KB(state, true); }
void BM_1000Saves10KB_InProcess(benchmark::State& state) { ThousandSaves(state, false); }
void BM_1000Saves10KB_Loopback(benchmark::State& state) { ThousandSaves(state, true); }

// The fixed counts set the sample sizes: 3,000 round trips here leave about 30 above the 99th
// percentile, and three batches of 1,000 saves below give as many samples.
BENCHMARK(BM_SaveRead10KB_InProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_SaveRead10KB_Loopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_1000Saves10KB_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_1000Saves10KB_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
