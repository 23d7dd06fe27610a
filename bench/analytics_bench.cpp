// Analytics in process: one product event with the player-state block built and recorded; 10,000
// events written to the sink; and a 180-second hunt match with analytics on (1) and off (0).
#include <benchmark/benchmark.h>

#include "MatchBenchFixture.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/cloud/Analytics.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

namespace {

// Every event handed over is in the sink.
void Drain() {
  while (cloud::Analytics::IsSending()) engine::Dispatcher::Drain();
}

class BenchApp {
 public:
  // The game's boot to records loaded with analytics started, for a returning player.
  BenchApp() : _fixture("analytics-bench") {
    Ok = _fixture.Boot() && GameApp::Pump([] { return CloudAnalyticsController::Instance()->IsInited(); });
  }
  bool Ok = false;

 private:
  benchsupport::MatchBenchFixture _fixture;
};

void BM_ProductEventWithPlayerState(benchmark::State& state) {
  BenchApp app;
  if (!app.Ok) return state.SkipWithError("the app did not boot");
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  for (auto _ : state) {
    analytics->StageStart(3, 2, "bench");
    Drain();
  }
}
BENCHMARK(BM_ProductEventWithPlayerState)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TenThousandEventsOnDisk(benchmark::State& state) {
  BenchApp app;
  if (!app.Ok) return state.SkipWithError("the app did not boot");
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) analytics->StageStep(1, 2, 3, 4, 5, 6, 7, i, 0);
    Drain();
  }
}
BENCHMARK(BM_TenThousandEventsOnDisk)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_HuntMatch180sAnalytics(benchmark::State& state) {
  BenchApp app;
  if (!app.Ok) return state.SkipWithError("the app did not boot");
  if (state.range(0) == 0) {
    // Off: no controller and no builders, so no call site finds one.
    engine::GameObject& services = CloudAnalyticsController::Instance()->GetGameObject();
    engine::Destroy(services.GetComponent<CloudAnalyticsController>());
    engine::Destroy(services.GetComponent<GromvarAnalyticsController>());
    engine::Destroy(services.GetComponent<PlayerSessionAnalyticsData>());
    engine::Engine::Step();
  }
  bool ended = false;
  engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  for (auto _ : state) {
    ended = false;
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    if (!engine::Engine::RunUntil([&] { return ended; }, 300)) {
      state.SkipWithError("the match did not end by time");
      break;
    }
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
    Drain();
  }
  state.counters["analytics"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HuntMatch180sAnalytics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
