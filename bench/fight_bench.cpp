// What a fight shows and plays (floating texts, animated life bars, hero state sounds) weighed side by
// side: the 180-second hunt match and one frame of a survive match holding 300 live enemies, each with
// the feedback on (arg 1) and off (arg 0), in one run.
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
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    if (!engine::Engine::RunUntil([] { return GameManager::Instance() && GameManager::Instance()->IsGameActive; },
                                  30)) {
      state.SkipWithError("the match did not start");
      break;
    }
    ScriptedHeroInput::CreateDefault();
    if (!engine::Engine::RunUntil([&] { return ended; }, 300)) {
      state.SkipWithError("the match did not end by time");
      break;
    }
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
  }
}
BENCHMARK(BM_HuntMatchFeedback)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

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

}  // namespace
