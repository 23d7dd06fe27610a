// Whole headless matches: one 180-second hunt match with four heroes and the map's spawn areas,
// from its start to its end by time (wall time per match, processor time and times real time of
// the match itself, peak memory); and a survive match run until its spawn areas hold 300 live
// enemies, then the processor time of one frame, split by engine phase.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <vector>

#include "MatchBenchFixture.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/ScriptedHeroInput.h"
#include "match/TimeManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using benchsupport::KeepLocalHeroAlive;
using benchsupport::LiveEnemies;

// This thread's processor time: other programs sharing the machine do not count against it.
double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_HuntMatch180s(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool ended = false;
  int kills = 0, killsByHeroes = 0;
  engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  engine::Subscription dead = EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform*, Player* killer, bool) {
    ++kills;
    killsByHeroes += killer != nullptr;
  });
  int heroes = 0, seconds = 0;
  double matchCpuMs = 0, played = 0;
  for (auto _ : state) {
    ended = false;
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    // The local hero fights as `game match` drives it: toward the nearest enemy, then attacking.
    if (!engine::Engine::RunUntil([] { return GameManager::Instance() && GameManager::Instance()->IsGameActive; },
                                  30)) {
      state.SkipWithError("the match did not start");
      break;
    }
    ScriptedHeroInput::CreateDefault();
    const double cpuStart = ThreadMs();
    const double gameStart = engine::Time::GameTime();
    if (!engine::Engine::RunUntil([&] { return ended; }, 300)) {
      state.SkipWithError("the match did not end by time");
      break;
    }
    matchCpuMs += ThreadMs() - cpuStart;
    played += engine::Time::GameTime() - gameStart;
    heroes = static_cast<int>(GameManager::Instance()->PlayerDictionary.size());
    seconds = TimeManager::Instance()->TotalGameTime();
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
  }
  state.counters["heroes"] = heroes;
  state.counters["match_s"] = seconds;
  state.counters["kills_per_match"] = benchmark::Counter(kills, benchmark::Counter::kAvgIterations);
  state.counters["hero_kills_per_match"] = benchmark::Counter(killsByHeroes, benchmark::Counter::kAvgIterations);
  // From the start to the end by time, without the start-up: processor time and game seconds per
  // processor second.
  state.counters["match_cpu_ms"] = benchmark::Counter(matchCpuMs, benchmark::Counter::kAvgIterations);
  state.counters["x_real_time"] = matchCpuMs > 0 ? played / (matchCpuMs / 1000.0) : 0;
  state.counters["peak_rss_MB"] = benchsupport::PeakRssMb();
}
BENCHMARK(BM_HuntMatch180s)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_SurviveStepWith300AreaEnemies(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot(17)) {
    state.SkipWithError("the app did not boot");
    return;
  }
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::SurvivorIO);
  MainApp::Instance()->StartCreateGame();
  const int target = static_cast<int>(state.range(0));
  int live = 0;
  const bool filled = engine::Engine::RunUntil(
      [&] {
        KeepLocalHeroAlive();
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->IsGameActive) return false;
        live = LiveEnemies();
        return live >= target;
      },
      20000);
  if (!filled) {
    state.SkipWithError("the spawn areas did not reach the enemy count");
    return;
  }
  const double reachedAt = TimeManager::Instance()->ElapsedTime();
  enum Mark { Start, Input, Tick, Crowd, Update, End, Count };
  double marks[Count] = {};
  std::vector<int> hooks;
  // Each after the hook of its phase's own work (physics, the runner, the crowd), added earlier.
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Input, [&] { marks[Input] = ThreadMs(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::NetworkTick, [&] { marks[Tick] = ThreadMs(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Update, [&] { marks[Crowd] = ThreadMs(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Routines, [&] { marks[Update] = ThreadMs(); }));
  std::vector<double> steps;
  std::map<int, double> split;
  for (auto _ : state) {
    KeepLocalHeroAlive();
    marks[Start] = ThreadMs();
    engine::Engine::Step(1.0f / 60.0f);
    marks[End] = ThreadMs();
    const double ms = marks[End] - marks[Start];
    steps.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    split[Input] += marks[Input] - marks[Start];
    split[Tick] += marks[Tick] - marks[Input];
    split[Crowd] += marks[Crowd] - marks[Tick];
    split[Update] += marks[Update] - marks[Crowd];
    split[End] += marks[End] - marks[Update];
  }
  for (int id : hooks) engine::Engine::RemovePhaseHook(id);
  std::vector<double> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  const double n = static_cast<double>(steps.size());
  if (!sorted.empty()) {
    state.counters["p50_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, static_cast<size_t>(n * 0.99))];
    state.counters["max_ms"] = sorted.back();
  }
  state.counters["live_enemies"] = LiveEnemies();
  state.counters["reached_at_s"] = reachedAt;
  state.counters["peak_rss_MB"] = benchsupport::PeakRssMb();
  // Mean milliseconds per frame: physics (input phase), the runner's ticks (states, searches,
  // attacks, the areas' checks), the crowd, component updates, the rest (routines, tweens, late
  // updates, destroys).
  state.counters["physics_ms"] = split[Input] / n;
  state.counters["ticks_ms"] = split[Tick] / n;
  state.counters["crowd_ms"] = split[Crowd] / n;
  state.counters["updates_ms"] = split[Update] / n;
  state.counters["rest_ms"] = split[End] / n;
}
BENCHMARK(BM_SurviveStepWith300AreaEnemies)->Arg(300)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
