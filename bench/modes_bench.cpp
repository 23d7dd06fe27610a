// Whole co-op (180 s), bounty-hunt (210 s) and survive (600 s of its endless clock) matches with
// their bots and the scripted local hero, simulated headless: wall time per match, game seconds per
// wall second and per second of this thread's processor time, and the process's peak resident memory. Run one at a time
// (--benchmark_filter) for each mode's own peak.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "MatchBenchFixture.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/ScriptedHeroInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Time.h"

namespace {

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One match of the mode until its end, or `seconds` of game time after its start.
void PlayMode(benchmark::State& state, Enums::GameMode mode, double seconds) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool ended = false, started = false;
  engine::Subscriptions subs;
  subs += GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  subs += GameManager::OnGameStarted.Subscribe([&] { started = true; });
  double played = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    ended = started = false;
    MainApp::Instance()->SetCurrentGameMode(mode);
    MainApp::Instance()->StartCreateGame();
    if (!engine::Engine::RunUntil([&] { return started; }, 30)) {
      state.SkipWithError("the match did not start");
      break;
    }
    if (MainApp::Instance()->CurrentGameMode() != mode) {
      state.SkipWithError("the match started in another mode");
      break;
    }
    ScriptedHeroInput::CreateDefault();
    const double start = engine::Time::GameTime();
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    engine::Engine::RunUntil([&] { return ended; }, seconds);
    cpu += ThreadSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    played += engine::Time::GameTime() - start;
    GameManager::Instance()->RewardPlayerUSD();
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
  }
  state.counters["match_s"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
  state.counters["x_real_time"] = wall > 0 ? played / wall : 0;
  state.counters["x_real_time_cpu"] = cpu > 0 ? played / cpu : 0;
  state.counters["match_cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_MB"] = benchsupport::PeakRssMb();
  subs.Clear();
}

void BM_CoopMatch180s(benchmark::State& state) { PlayMode(state, Enums::GameMode::Coop, 190); }
void BM_BountyMatch210s(benchmark::State& state) { PlayMode(state, Enums::GameMode::BounterHunter, 220); }
void BM_SurviveMatch600s(benchmark::State& state) { PlayMode(state, Enums::GameMode::SurvivorIO, 600); }
BENCHMARK(BM_CoopMatch180s)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BountyMatch210s)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SurviveMatch600s)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
