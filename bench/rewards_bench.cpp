// Grants the service decides, end to end through the embedded service and through the HTTP server
// on loopback: a chest, a quest and a season-end payout, each one call (the service's checks and its
// grant) and the re-reads of what it credited.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "server/GameServerFunctions.h"
#include "support/GameCloudBench.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Wait;

cloud::FunctionResult Call(const std::string& name, engine::Json args) {
  return Wait(cloud::CloudFunctions::Call(name, std::move(args)));
}

bool Granted(const cloud::FunctionResult& r) {
  return r.IsSuccess() && r.Reply.is_object() && r.Reply.value("status", 0) == 200;
}

class Bench {
 public:
  // `at`: the service's and the client's clock start (the season-end payout runs in season 2).
  Bench(bool loopback, const char* at = nullptr)
      : _cloud("rewards-bench", loopback, [at] {
          if (at) engine::DateTime::SetUtcStart(*engine::DateTime::Parse(at));
          // Matches count at once, so the set-up is quick; the grants are the same.
          engine::Settings::Set("cloud.match.Hunt.minSeconds", "0");
          engine::Settings::Set("cloud.match.Hunt.creditFullSeconds", "0.001");
          // A new player for every quest and payout: more than an hour's anonymous sign-ins from one address.
          engine::Settings::Set("cloud.signIn.anonymousPerHour", "100000");
        }) {
    Ok = _cloud.Ok && Call("refillEnergy", engine::Json::object()).IsSuccess();
  }
  static bool NewPlayer() {
    return benchsupport::GameCloud::NewPlayer() && Call("refillEnergy", engine::Json::object()).IsSuccess();
  }
  bool HuntMatches(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string match = engine::NewGuid();
      if (!Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess() ||
          !Call("matchEnded", {{"matchId", match}, {"won", false}}).IsSuccess())
        return false;
    }
    return true;
  }

  bool Ok = false;

 private:
  benchsupport::GameCloud _cloud;
};

// The grant, then the re-reads of the bank and the heroes (and the pass for a payout).
bool GrantAndReread(const engine::Json& args, bool pass) {
  if (!Granted(Call("grantReward", args))) return false;
  bool ok = Wait(cloud::CloudSave::Load({"Player_Bank_Data"})).Ok &&
            Wait(cloud::CloudSave::Load({"Player_Character_Data"})).Ok;
  return ok && (!pass || Wait(cloud::CloudSave::Load({"Player_Season_Pass_Data"})).Ok);
}

template <class Prepare, class Args>
void Run(benchmark::State& state, Bench& bench, Prepare prepare, Args args, bool pass) {
  if (!bench.Ok) {
    state.SkipWithError("cloud client did not start");
    return;
  }
  std::vector<double> ms;
  int n = 0;
  for (auto _ : state) {
    ++n;
    if (!prepare(n)) {
      state.SkipWithError("the set-up failed");
      break;
    }
    auto start = Clock::now();
    bool ok = GrantAndReread(args(n), pass);
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("the grant was refused");
      break;
    }
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  benchsupport::Percentiles(state, ms);
}

// Chest n: its hunt matches are played first (untimed), 3 for the first, then 3 and 2 in turn.
void Chest(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  Run(
      state, bench, [&](int n) { return bench.HuntMatches(n == 1 ? 3 : (n % 2 == 0 ? 3 : 2)); },
      [](int n) {
        return engine::Json{{"source", "CHEST"}, {"key", std::to_string(n)}};
      },
      false);
}

// The hunt list's finished-matches quest of a new player who played its three matches.
void Quest(benchmark::State& state, bool loopback) {
  Bench bench(loopback);
  Run(
      state, bench, [&](int) { return bench.NewPlayer() && bench.HuntMatches(3); },
      [](int) {
        return engine::Json{{"source", "QUESTS"}, {"key", "4//0"}, {"list", 4}, {"quest", 0}};
      },
      false);
}

// Season 1's free-track payout in season 2, for a new player each time.
void SeasonEnd(benchmark::State& state, bool loopback) {
  Bench bench(loopback, "2027-01-02");
  Run(
      state, bench, [&](int) { return bench.NewPlayer(); },
      [](int) {
        return engine::Json{{"source", "SP"}, {"key", "1/0"}};
      },
      true);
}

void BM_ChestGrant_InProcess(benchmark::State& state) { Chest(state, false); }
void BM_ChestGrant_Loopback(benchmark::State& state) { Chest(state, true); }
void BM_QuestGrant_InProcess(benchmark::State& state) { Quest(state, false); }
void BM_QuestGrant_Loopback(benchmark::State& state) { Quest(state, true); }
void BM_SeasonEndPayout_InProcess(benchmark::State& state) { SeasonEnd(state, false); }
void BM_SeasonEndPayout_Loopback(benchmark::State& state) { SeasonEnd(state, true); }

}  // namespace

BENCHMARK(BM_ChestGrant_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ChestGrant_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_QuestGrant_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_QuestGrant_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_SeasonEndPayout_InProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_SeasonEndPayout_Loopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
