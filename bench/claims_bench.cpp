// The claims' money paths through the embedded service and through the HTTP server on loopback:
// a match credit keyed by its match id, a season-pass claim with the re-reads its grant asks for
// (bank, dollars, heroes, then the pass record), and 1,000 keyed credits in a row.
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
#include "platform/cloud/LocalCloudService.h"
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
      : _cloud("claims-bench", loopback, [] {
          benchsupport::LiftCaps(
              {"Player_USD_Balance", "Player_Bank_Data.BattleTokens", "Player_Bank_Data.PlayerGold"});
          // Matches without a daily limit that may end at once (no clock moves here): every credit is a
          // full one, its fact checks still run.
          engine::Settings::Set("cloud.match.maxPerDay", "1000000");
          engine::Settings::Set("cloud.match.Hunt.minSeconds", "0");
          engine::Settings::Set("cloud.match.Hunt.creditFullSeconds", "1");
        }) {
    Ok = _cloud.Ok;
  }
  static bool NewPlayer() { return benchsupport::GameCloud::NewPlayer(); }

  bool Ok = false;

 private:
  benchsupport::GameCloud _cloud;
};

bool Succeeded(const cloud::FunctionResult& r) {
  return r.IsSuccess() && (!r.Reply.is_object() || r.Reply.value("status", 200) == 200);
}

// A match credit: the match is started (untimed), then credited once by its match id.
void MatchCredit(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    std::string match = engine::NewGuid();
    if (!Succeeded(
            Wait(cloud::CloudFunctions::Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}})))) {
      state.SkipWithError("the match did not start");
      break;
    }
    auto start = Clock::now();
    bool ok =
        Succeeded(Wait(cloud::CloudFunctions::Call("increaseUSDBalance", {{"amount", 0.05}, {"matchId", match}})));
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the credit failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

// The season in force by the service's calendar, found by probing (untimed).
int SeasonInForce() {
  for (int id = 1; id <= 40; ++id) {
    auto r = Wait(cloud::CloudFunctions::Call("claimSeasonPass",
                                              {{"level", "0"}, {"trackIndex", "0"}, {"seasonId", std::to_string(id)}}));
    if (r.Reply.is_object() && r.Reply.value("status", 0) != 423) return id;
  }
  return -1;
}

// One claim of the next step, then the re-reads of what the grant touches, the pass last.
void SeasonPassClaim(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  auto fund = [] {
    return Succeeded(Wait(cloud::CloudFunctions::Call(
        "updateBankData", {{"amount", 100000}, {"field", 4}, {"requestId", engine::NewGuid()}})));
  };
  int season = bench.Ok && fund() ? SeasonInForce() : -1;
  if (season < 0) {
    state.SkipWithError("no season to claim");
    return;
  }
  std::vector<double> ms;
  int next = 1;  // step 0 of the free track went with the probe
  for (auto _ : state) {
    if (next >= 50) {
      state.PauseTiming();
      bool ready = bench.NewPlayer() && fund();
      next = 0;
      state.ResumeTiming();
      if (!ready) {
        state.SkipWithError("a new player could not be made");
        break;
      }
    }
    int track = next / 25, step = next % 25;
    ++next;
    auto start = Clock::now();
    auto r = Wait(cloud::CloudFunctions::Call("claimSeasonPass", {{"level", std::to_string(step)},
                                                                  {"trackIndex", std::to_string(track)},
                                                                  {"seasonId", std::to_string(season)}}));
    bool ok = Succeeded(r);
    if (ok) {
      ok = Wait(cloud::CloudSave::Load({"Player_Bank_Data"})).Ok &&
           Wait(cloud::CloudSave::Load({"Player_USD_Balance"})).Ok &&
           Wait(cloud::CloudSave::Load({"Player_Character_Data"})).Ok &&
           Wait(cloud::CloudSave::Load({"Player_Season_Pass_Data"})).Ok;
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the claim failed");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

// 1,000 keyed credits, one after the other, each for its own match the service saw start (one
// match runs at a time, so each start comes just before its credit and is not timed); the
// iteration's time is the sum of the 1,000 credits.
void ThousandCredits(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  for (auto _ : state) {
    double credits = 0;
    for (int i = 0; i < 1000; ++i) {
      std::string match = engine::NewGuid();
      if (!Succeeded(
              Wait(cloud::CloudFunctions::Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}})))) {
        state.SkipWithError("a match did not start");
        return;
      }
      auto start = Clock::now();
      if (!Succeeded(Wait(cloud::CloudFunctions::Call("increaseUSDBalance", {{"amount", 0.01}, {"matchId", match}})))) {
        state.SkipWithError("a credit failed");
        return;
      }
      credits += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.SetIterationTime(credits);
  }
}

void BM_MatchCredit_InProcess(benchmark::State& state) { MatchCredit(state, false); }
void BM_MatchCredit_Loopback(benchmark::State& state) { MatchCredit(state, true); }
void BM_SeasonPassClaimWithRereads_InProcess(benchmark::State& state) { SeasonPassClaim(state, false); }
void BM_SeasonPassClaimWithRereads_Loopback(benchmark::State& state) { SeasonPassClaim(state, true); }
void BM_ThousandKeyedCredits_InProcess(benchmark::State& state) { ThousandCredits(state, false); }
void BM_ThousandKeyedCredits_Loopback(benchmark::State& state) { ThousandCredits(state, true); }

}  // namespace

BENCHMARK(BM_MatchCredit_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MatchCredit_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SeasonPassClaimWithRereads_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SeasonPassClaimWithRereads_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ThousandKeyedCredits_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThousandKeyedCredits_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
