// The end of a match: from the end banner's close to the last server reply of the result (the
// panel's saves and server calls answered), against the embedded local service (0) and over
// loopback HTTP to the same service (1). Each iteration is a fresh match id, so each builds a
// whole result.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "MatchBenchFixture.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/MatchStartup.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "platform/cloud/CloudClient.h"
#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "support/CloudBench.h"

namespace {

// Runs engine frames until `pred` holds and answers false after 30 seconds of wall time. The
// predicate is tested before the first step, so a state that already holds costs no frame. The
// yield lets other threads, such as one answering a request, run between frames.
template <class Pred>
bool Pump(Pred pred) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
    std::this_thread::yield();
  }
  return true;
}

// Both halves are needed: a save can still be pending with no request out, and a request can be
// out that is not a save. A null controller counts as unsettled, so Pump would then run to its
// time limit.
bool Settled() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->PendingSaveCount() == 0 && cloud::CloudClient::Get().InFlight.empty();
}

class EndedHuntMatch {
 public:
  // Each failed step returns early and leaves `Ok` false. The destructor still runs then, because
  // the constructor has returned normally.
  explicit EndedHuntMatch(bool loopback) : _fixture("results-bench") {
    const bool booted = _fixture.Boot(1, [&] {
      if (loopback)
        _cloud =
            std::make_unique<benchsupport::LoopbackCloud>(_fixture.DataDir() / "server", GameServerFunctions::Install,
                                                          engine::Application::ContentPath() / "remote_config");
    });
    // `_cloud` is null for the embedded service, so its own check applies to loopback alone.
    if (!booted || (_cloud && !_cloud->Ok())) return;
    PlayerPrefsManager::SetOpenGameEndChestCount(1000);  // no chest in the way
    bool ended = false;
    engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    bool started = false;
    engine::Subscription startSub = GameManager::OnGameStarted.Subscribe([&] { started = true; });
    if (!engine::Engine::RunUntil([&] { return started; }, 20)) return;
    // Ends the match at once instead of playing out its clock.
    GameManager::Instance()->RPC_TimeEnded(GameEndType::TimeIsUp);
    if (!engine::Engine::RunUntil([&] { return ended; }, 5)) return;
    engine::Engine::StepSeconds(2);  // the banner shows and closes
    // The ending above has its own saves and calls. They are drained here so the first timed
    // iteration does not wait for them.
    Ok = Pump(Settled);
  }
  ~EndedHuntMatch() {
    // The client shuts down while the loopback service still exists, and the settings are cleared
    // last.
    GameApp::Shutdown();
    _cloud.reset();
    engine::Settings::Clear();
  }
  EndedHuntMatch(const EndedHuntMatch&) = delete;
  EndedHuntMatch& operator=(const EndedHuntMatch&) = delete;
  bool Ok = false;

 private:
  benchsupport::MatchBenchFixture _fixture;
  std::unique_ptr<benchsupport::LoopbackCloud> _cloud;
};

void BM_ResultToLastServerReply(benchmark::State& state) {
  EndedHuntMatch match(state.range(0) == 1);
  if (!match.Ok) return state.SkipWithError("the match did not reach its end");
  GameManager* gm = GameManager::Instance();
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    // The new id is made with the timer paused. Without it the panel could already count as built
    // for this session.
    gm->CurrentSessionID = engine::NewGuid();
    state.ResumeTiming();
    ResultPanels::Open(GameEndType::TimeIsUp);
    // No frame is stepped between Open and this check, so the panel has to be built within Open
    // itself. Pump then waits for the saves and replies that the build set off.
    if (!panel->IsBuiltFor(gm->CurrentSessionID) || !Pump(Settled)) {
      state.SkipWithError("the result did not settle");
      break;
    }
  }
  state.counters["loopback"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ResultToLastServerReply)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
