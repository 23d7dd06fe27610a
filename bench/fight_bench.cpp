// What a fight shows and plays (floating texts, animated life bars, hero state sounds) weighed side by
// side: the 180-second hunt match and one frame of a survive match holding 300 live enemies, each with
// the feedback on (arg 1) and off (arg 0), in one run. On a shared, busy machine two runs apart drift
// by more than the feedback costs, so the paired forms switch it on and off in turns inside one run
// (match by match, frame by frame) and report both and the cost ("cost_pct").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "MatchBenchFixture.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "heroes/FightFeedback.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/ScriptedHeroInput.h"
#include "platform/engine/Event.h"
#include "platform/engine/World.h"

namespace {

using benchsupport::KeepLocalHeroAlive;
using benchsupport::LiveEnemies;

// Puts the switch back whatever the benchmark does.
struct FeedbackSwitch {
  explicit FeedbackSwitch(bool on) { FightFeedback::Enabled = on; }
  ~FeedbackSwitch() { FightFeedback::Enabled = true; }
};

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// One whole hunt match from the menu's start to its end by time; an error text when it did not play.
const char* PlayHuntMatch(const bool& ended) {
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
  MainApp::Instance()->StartCreateGame();
  if (!engine::Engine::RunUntil([] { return GameManager::Instance() && GameManager::Instance()->IsGameActive; }, 30))
    return "the match did not start";
  ScriptedHeroInput::CreateDefault();
  if (!engine::Engine::RunUntil([&] { return ended; }, 300)) return "the match did not end by time";
  GameManager::Instance()->DisconnectPlayer();
  engine::Engine::StepSeconds(0.5);
  return nullptr;
}

void BM_HuntMatchFeedback(benchmark::State& state) {
  FeedbackSwitch feedback(state.range(0) != 0);
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool ended = false;
  engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  for (auto _ : state) {
    ended = false;
    if (const char* error = PlayHuntMatch(ended)) {
      state.SkipWithError(error);
      break;
    }
  }
}
BENCHMARK(BM_HuntMatchFeedback)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

// Two matches an iteration, one with the feedback and one without, in turns (which goes first
// alternates); the processor time of each.
void BM_HuntMatchFeedbackPaired(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool ended = false;
  engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  std::vector<double> on, off;
  int turn = 0;
  for (auto _ : state) {
    for (int half = 0; half < 2; ++half) {
      const bool feedbackOn = (turn + half) % 2 == 0;
      FeedbackSwitch feedback(feedbackOn);
      ended = false;
      const double start = ThreadMs();
      if (const char* error = PlayHuntMatch(ended)) {
        state.SkipWithError(error);
        return;
      }
      (feedbackOn ? on : off).push_back(ThreadMs() - start);
    }
    ++turn;
  }
  state.counters["on_ms"] = Median(on);
  state.counters["off_ms"] = Median(off);
  if (Median(off) > 0) state.counters["cost_pct"] = (Median(on) / Median(off) - 1) * 100;
}
BENCHMARK(BM_HuntMatchFeedbackPaired)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Step300EnemiesFeedback(benchmark::State& state) {
  FeedbackSwitch feedback(state.range(0) != 0);
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot(17)) {
    state.SkipWithError("the app did not boot");
    return;
  }
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::SurvivorIO);
  MainApp::Instance()->StartCreateGame();
  const bool filled = engine::Engine::RunUntil(
      [&] {
        KeepLocalHeroAlive();
        GameManager* gm = GameManager::Instance();
        return gm && gm->IsGameActive && LiveEnemies() >= 300;
      },
      20000);
  if (!filled) {
    state.SkipWithError("the spawn areas did not reach 300 enemies");
    return;
  }
  std::vector<double> steps;
  for (auto _ : state) {
    KeepLocalHeroAlive();
    const double start = ThreadMs();
    engine::Engine::Step(1.0f / 60.0f);
    const double ms = ThreadMs() - start;
    steps.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(steps.begin(), steps.end());
  if (!steps.empty()) state.counters["p50_ms"] = steps[steps.size() / 2];
  state.counters["live_enemies"] = LiveEnemies();
}
BENCHMARK(BM_Step300EnemiesFeedback)->Arg(1)->Arg(0)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond);

// One survive match holding 300 live enemies, its frames with the feedback on and off in turns.
void BM_Step300EnemiesFeedbackPaired(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot(17)) {
    state.SkipWithError("the app did not boot");
    return;
  }
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::SurvivorIO);
  MainApp::Instance()->StartCreateGame();
  const bool filled = engine::Engine::RunUntil(
      [&] {
        KeepLocalHeroAlive();
        GameManager* gm = GameManager::Instance();
        return gm && gm->IsGameActive && LiveEnemies() >= 300;
      },
      20000);
  if (!filled) {
    state.SkipWithError("the spawn areas did not reach 300 enemies");
    return;
  }
  std::vector<double> on, off;
  int frame = 0;
  for (auto _ : state) {
    const bool feedbackOn = frame++ % 2 == 0;
    FeedbackSwitch feedback(feedbackOn);
    KeepLocalHeroAlive();
    const double start = ThreadMs();
    engine::Engine::Step(1.0f / 60.0f);
    const double ms = ThreadMs() - start;
    (feedbackOn ? on : off).push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["on_mean_ms"] = Mean(on);
  state.counters["off_mean_ms"] = Mean(off);
  state.counters["on_p50_ms"] = Median(on);
  state.counters["off_p50_ms"] = Median(off);
  if (Mean(off) > 0) state.counters["cost_pct"] = (Mean(on) / Mean(off) - 1) * 100;
  state.counters["live_enemies"] = LiveEnemies();
}
BENCHMARK(BM_Step300EnemiesFeedbackPaired)->Iterations(2400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
