// The wheels' keyed calls end to end, through the embedded service and over loopback HTTP, one call
// per iteration (median and 99th percentile): a Grom spin ("spinGromWheel": the service's pick,
// its counter and the pending multiplier) and a Hammer break ("increaseUSDBalance" from the piggy
// bank: the service's bank read, the credit, the ledger row and the reset), each bank seeded
// beforehand by the testing-only seed. And 100,000 weighted picks of the shared mechanics.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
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
#include "platform/engine/Guid.h"
#include "remote/WheelMechanics.h"
#include "server/GameServerFunctions.h"
#include "server/WheelFunctions.h"
#include "support/GameCloudBench.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Wait;

// Holds the game cloud for a single benchmark run and the testing switch that goes with it.
// Copying is barred because a copy's destructor would turn the switch off while the other object
// still needs it.
class Bench {
 public:
  // The callback raises the balance caps, here 1,000,000 a call and 1,000,000,000 a day, so that
  // hundreds of credits within a run stay clear of them.
  explicit Bench(bool loopback)
      : _cloud("wheels-bench", loopback, [] {
          engine::Settings::Set("cloud.caps.Player_USD_Balance.perCall", "1000000");
          engine::Settings::Set("cloud.caps.Player_USD_Balance.perDay", "1000000000");
          WheelFunctions::AllowTestingSeed(true);
        }) {
    // Copied in the body because Ok is declared before _cloud and so initialised first; an
    // initialiser for it would read a member not yet built.
    Ok = _cloud.Ok;
  }
  // The body runs before _cloud is destroyed. The switch is static, so left on it would carry over
  // into the next benchmark in the process.
  ~Bench() { WheelFunctions::AllowTestingSeed(false); }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;
  // Adds a new GUID to its own copy of the arguments, so no two iterations share a request id and
  // the caller's object stays unchanged.
  static cloud::FunctionResult Keyed(const std::string& name, engine::Json args) {
    args["requestId"] = engine::NewGuid();
    return Wait(cloud::CloudFunctions::Call(name, std::move(args)));
  }

  bool Ok = false;

 private:
  benchsupport::GameCloud _cloud;
};

void GromSpin(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("the cloud client did not start");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = Clock::now();
    auto r = Bench::Keyed("spinGromWheel", engine::Json::object());
    // Seconds, as SetIterationTime expects. The span covers making the GUID and waiting for the
    // result as well as the call.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!r.IsSuccess()) {
      state.SkipWithError("the spin was refused");
      // SkipWithError does not leave the loop by itself. Breaking here also keeps the failed call
      // out of the samples.
      break;
    }
    state.SetIterationTime(elapsed);
    // The percentiles use milliseconds: 0.0025 s is stored as 2.5.
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

void HammerBreak(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("the cloud client did not start");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    // A break resets the bank, so it is seeded again in each iteration, before the clock is read.
    auto seeded = Bench::Keyed("seedTestingDollars", {{"piggySaving", 0.5}, {"piggyMultiplier", 1.5}, {"hammers", 1}});
    const std::string startTime = seeded.Reply.is_object() ? seeded.Reply.value("bankStartTime", "") : "";
    state.ResumeTiming();
    auto start = Clock::now();
    auto r = Bench::Keyed("increaseUSDBalance", {{"amount", 0}, {"source", "piggy"}, {"bankStartTime", startTime}});
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // Both results are checked after the clock stops. A refused seed still lets the break run, but
    // its time is thrown away.
    if (!seeded.IsSuccess() || !r.IsSuccess()) {
      state.SkipWithError("the break was refused");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

void BM_GromSpin_InProcess(benchmark::State& state) { GromSpin(state, false); }
void BM_GromSpin_Loopback(benchmark::State& state) { GromSpin(state, true); }
void BM_HammerBreak_InProcess(benchmark::State& state) { HammerBreak(state, false); }
void BM_HammerBreak_Loopback(benchmark::State& state) { HammerBreak(state, true); }

void BM_WeightedPicks100k(benchmark::State& state) {
  // The eight weights add up to 1, the same span the draws cover.
  const std::vector<float> weights = {0.25f, 0.15f, 0.2f, 0.1f, 0.1f, 0.1f, 0.05f, 0.05f};
  // A fixed seed gives the same draws in repeated runs, and drawing them before the loop leaves
  // only the picks to be timed.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> draw(0, 1);
  std::vector<float> draws(100000);
  for (float& d : draws) d = draw(random);
  for (auto _ : state) {
    int sum = 0;
    for (float d : draws) sum += WheelMechanics::CalculateGainPieceIndex(weights, d);
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

// Manual time makes the library report the value given to SetIterationTime. With 1,000 iterations
// about ten samples lie above the 99th percentile; with the 500 of the Hammer runs, about five.
BENCHMARK(BM_GromSpin_InProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_GromSpin_Loopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_HammerBreak_InProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_HammerBreak_Loopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
// Timed by the library itself. An iteration is 100,000 picks, so 1 ms means 10 ns a pick.
BENCHMARK(BM_WeightedPicks100k)->Unit(benchmark::kMillisecond);
