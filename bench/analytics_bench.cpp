// Analytics in process: one product event with the player-state block built and recorded; 10,000
// events written to the sink; and a 180-second hunt match with analytics on (1) and off (0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/MatchStartup.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

namespace {

template <class Pred>
bool Pump(Pred pred) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Every event handed over is in the sink.
void Drain() {
  while (cloud::Analytics::IsSending()) engine::Dispatcher::Drain();
}

class BenchApp {
 public:
  // The first scene up to records loaded with analytics started, for a returning player.
  explicit BenchApp(bool matchObjects)
      : _dir(std::filesystem::temp_directory_path() / ("analytics-bench-" + engine::NewGuid())) {
    std::filesystem::create_directories(_dir);
    engine::Engine::Reset();
    engine::Debug::SetConsoleLevel(engine::LogLevel::None);
    engine::Application::SetDataPath(_dir);
    engine::Random::InitState(1);
    auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    if (!ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty()) return;
    GameServerFunctions::UseWithCloudServices();
    CloudServicesManager* manager = CloudStartup::CreateServiceObjects();
    std::string error;
    if (!CloudStartup::RunToRecordsLoaded(
            *manager, [](const std::function<bool()>& done) { return Pump(done); }, error))
      return;
    if (!Pump([] { return CloudAnalyticsController::Instance()->IsInited(); })) return;
    CloudSaveController* hub = CloudSaveController::Instance();
    PlayerTutorialProgressData flags;
    flags.IsGamePlayCompleted = true;
    hub->PlayerBasicDataController->BasicData.Data.TutorialProgressData = flags;
    hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch = 5;
    hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(Enums::GameMode::Hunt)).Play = 5;
    if (matchObjects) MatchStartup::CreateAppObjects();
    Ok = true;
  }
  ~BenchApp() {
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  bool Ok = false;

 private:
  std::filesystem::path _dir;
};

void BM_ProductEventWithPlayerState(benchmark::State& state) {
  BenchApp app(false);
  if (!app.Ok) return state.SkipWithError("the app did not boot");
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  for (auto _ : state) {
    analytics->StageStart(3, 2, "bench");
    Drain();
  }
}
BENCHMARK(BM_ProductEventWithPlayerState)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TenThousandEventsOnDisk(benchmark::State& state) {
  BenchApp app(false);
  if (!app.Ok) return state.SkipWithError("the app did not boot");
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) analytics->StageStep(1, 2, 3, 4, 5, 6, 7, i, 0);
    Drain();
  }
}
BENCHMARK(BM_TenThousandEventsOnDisk)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_HuntMatch180sAnalytics(benchmark::State& state) {
  BenchApp app(true);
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
