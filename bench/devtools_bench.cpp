// The developer tools' service paths, in process and over loopback: the player data reset (its
// server call and the load of every record after it, as ClearCloudData does) on a player with
// something in every record it resets, and one developer grant's round trip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "server/GameServerFunctions.h"
#include "support/GameCloudBench.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Wait;

class Bench {
 public:
  explicit Bench(bool loopback)
      : _cloud("devtools-bench", loopback, [] {
          // The developer grant's caps far above what a run grants.
          for (const char* kind : {"PlayerGold", "PlayerDiamond", "hero", "usd"}) {
            engine::Settings::Set(std::string("cloud.developerGrant.") + kind + ".perCall", "1000000000");
            engine::Settings::Set(std::string("cloud.developerGrant.") + kind + ".perDay", "1000000000000");
          }
          benchsupport::LiftCaps(
              {"Player_USD_Balance", "Player_Bank_Data.PlayerGold", "Player_Bank_Data.PlayerDiamond"});
        }) {
    Ok = _cloud.Ok;
  }

  bool Ok = false;

 private:
  benchsupport::GameCloud _cloud;
};

bool Grant(int type, double amount, int hero = 0) {
  engine::Json args = {{"requestId", engine::NewGuid()}, {"type", type}, {"amount", amount}};
  if (type == 3) args["heroId"] = hero;
  auto r = Wait(cloud::CloudFunctions::Call("developerGrant", args));
  return r.IsSuccess();
}

// Each iteration: the player is given gold, gems, a hero and dollars (untimed), then reset and
// every record loaded again (timed).
void PlayerDataReset(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    bool setUp = Grant(0, 500) && Grant(1, 50) && Grant(3, 10, 2) && Grant(7, 0.01);
    state.ResumeTiming();
    if (!setUp) {
      state.SkipWithError("the player could not be set up");
      break;
    }
    auto start = Clock::now();
    auto reset = Wait(cloud::CloudFunctions::Call("resetPlayerData", {{"requestId", engine::NewGuid()}}));
    auto loaded = Wait(cloud::CloudSave::LoadAll());
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!reset.IsSuccess() || !loaded.Ok) {
      state.SkipWithError("the reset failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

void DeveloperGrant(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = Clock::now();
    bool ok = Grant(0, 10);
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the grant failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

}  // namespace

BENCHMARK_CAPTURE(PlayerDataReset, in_process, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(PlayerDataReset, loopback, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(DeveloperGrant, in_process, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(DeveloperGrant, loopback, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
