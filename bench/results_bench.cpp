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

namespace {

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

bool Settled() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->PendingSaveCount() == 0 && cloud::CloudClient::Get().InFlight.empty();
}

class EndedHuntMatch {
 public:
  explicit EndedHuntMatch(bool loopback)
      : _dir(std::filesystem::temp_directory_path() / ("results-bench-" + engine::NewGuid())) {
    std::filesystem::create_directories(_dir);
    engine::Engine::Reset();
    engine::Debug::SetConsoleLevel(engine::LogLevel::None);
    engine::Application::SetDataPath(_dir / "client");
    engine::Random::InitState(1);
    if (loopback) {
      cloud::LocalServiceOptions options;
      options.DataDirectory = _dir / "server";
      options.RemoteConfigDirectory = engine::Application::ContentPath() / "remote_config";
      _service = std::make_unique<cloud::LocalCloudService>(options);
      if (!_service->Open()) return;
      GameServerFunctions::Install(_service->Functions());
      _server = std::make_unique<cloud::CloudHttpServer>(*_service);
      if (_server->Start(0) <= 0) return;
      engine::Settings::Set("cloud.url", _server->Url());
    }
    auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    if (!ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty()) return;
    GameServerFunctions::UseWithCloudServices();
    CloudServicesManager* manager = CloudStartup::CreateServiceObjects();
    std::string error;
    if (!CloudStartup::RunToRecordsLoaded(
            *manager, [](const std::function<bool()>& done) { return Pump(done); }, error))
      return;
    CloudSaveController* hub = CloudSaveController::Instance();
    PlayerTutorialProgressData flags;
    flags.IsGamePlayCompleted = true;
    hub->PlayerBasicDataController->BasicData.Data.TutorialProgressData = flags;
    hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch = 5;
    hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(Enums::GameMode::Hunt)).Play = 5;
    PlayerPrefsManager::SetOpenGameEndChestCount(1000);  // no chest in the way
    MatchStartup::CreateAppObjects();
    bool ended = false;
    engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    bool started = false;
    engine::Subscription startSub = GameManager::OnGameStarted.Subscribe([&] { started = true; });
    if (!engine::Engine::RunUntil([&] { return started; }, 20)) return;
    GameManager::Instance()->RPC_TimeEnded(GameEndType::TimeIsUp);
    if (!engine::Engine::RunUntil([&] { return ended; }, 5)) return;
    engine::Engine::StepSeconds(2);  // the banner shows and closes
    Ok = Pump(Settled);
  }
  ~EndedHuntMatch() {
    cloud::CloudServices::Shutdown();
    if (_server) _server->Stop();
    engine::Engine::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  bool Ok = false;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<cloud::LocalCloudService> _service;
  std::unique_ptr<cloud::CloudHttpServer> _server;
};

void BM_ResultToLastServerReply(benchmark::State& state) {
  EndedHuntMatch match(state.range(0) == 1);
  if (!match.Ok) return state.SkipWithError("the match did not reach its end");
  GameManager* gm = GameManager::Instance();
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    gm->CurrentSessionID = engine::NewGuid();
    state.ResumeTiming();
    ResultPanels::Open(GameEndType::TimeIsUp);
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
