// A whole 180-second hunt match with three bots and the autopilot playing the local hero, against
// the map's full waves: wall time per match (and how many times faster than real time), peak memory,
// and the share of the bots' and the autopilot's decision layer in the match's frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "MatchBenchFixture.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/enemy/EnemyAI.h"
#include "match/AIManager.h"
#include "match/Autopilot.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/TimeManager.h"
#include "platform/engine/Event.h"

namespace {

// Boots the app once, then plays whole matches in a loop, with event handlers that set a flag at
// the end of a match and count kills credited to a player. Wall time and decision time are summed
// only over the stretch from the match going active to its end, and the counters are worked out
// from those sums after the loop. The decision timer is static state of AIStateMachine, so it is
// switched on before the loop and off after it.
void BM_HuntWithBotsAndAutopilot(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture;
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  Autopilot::CreateDefault();
  bool ended = false;
  int kills = 0;
  engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  engine::Subscription dead =
      EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform*, Player* killer, bool) { kills += killer != nullptr; });
  AIStateMachine::MeasureDecisions = true;
  double matchWall = 0, decisionWall = 0;
  int bots = 0, matches = 0;
  for (auto _ : state) {
    // The previous match left this true; without the reset the wait below would end at once.
    ended = false;
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    // The manager may not exist yet while the match is being created, hence the null check before
    // its flag is read.
    if (!engine::Engine::RunUntil([&] { return GameManager::Instance() && GameManager::Instance()->IsGameActive; },
                                  30)) {
      state.SkipWithError("the match did not start");
      break;
    }
    bots = AIManager::Instance()->ActiveAICount();
    // Zeroed once the match is active, so decisions made during start-up stay out of the share.
    AIStateMachine::DecisionSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!engine::Engine::RunUntil([&] { return ended; }, 300)) {
      state.SkipWithError("the match did not end by time");
      break;
    }
    matchWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    decisionWall += AIStateMachine::DecisionSeconds;
    ++matches;
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
  }
  AIStateMachine::MeasureDecisions = false;
  // With no finished match the divisions below would be by zero.
  if (matches == 0) return;
  const double perMatch = matchWall / matches;
  state.counters["bots"] = bots;
  state.counters["match_wall_s"] = perMatch;
  state.counters["x_real_time"] = 180.0 / perMatch;
  state.counters["decision_share_pct"] = 100.0 * decisionWall / matchWall;
  // A match has 180 * 60 = 10,800 ticks, so 0.054 s of decisions per match gives 5 microseconds
  // per tick.
  state.counters["decision_us_per_tick"] = 1e6 * decisionWall / matches / (180.0 * 60);
  state.counters["hero_kills_per_match"] = benchmark::Counter(kills, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_MB"] = benchsupport::PeakRssMb();
}
BENCHMARK(BM_HuntWithBotsAndAutopilot)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
