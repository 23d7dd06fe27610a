// One 180-second hunt match with four heroes on its map, simulated headless from the start to its
// end by time: wall time per match and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/MatchStartup.h"
#include "frontend/MenuScenes.h"
#include "frontend/RandomNameManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/MatchScenes.h"
#include "match/QuestManager.h"
#include "match/TimeManager.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/AttributionController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"
#include "services/server/GameServerFunctions.h"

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

// Peak resident set of the process, in kilobytes.
double PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

// The app's first scene and a returning player (intro done, five matches, five hunt matches).
bool Boot(const std::filesystem::path& dataDir) {
  engine::Engine::Reset();
  engine::Debug::SetConsoleLevel(engine::LogLevel::None);
  engine::Application::SetDataPath(dataDir);
  engine::Random::InitState(1);
  auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  if (!ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty()) return false;
  CloudServicesManager* manager = CloudStartup::CreateServiceObjects();
  std::string error;
  if (!CloudStartup::RunToRecordsLoaded(
          *manager, [](const std::function<bool()>& done) { return Pump(done); }, error))
    return false;

  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerTutorialProgressData flags;
  flags.IsGamePlayCompleted = true;
  hub->PlayerBasicDataController->BasicData.Data.TutorialProgressData = flags;
  hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch = 5;
  hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(Enums::GameMode::Hunt)).Play = 5;

  MatchStartup::CreateAppObjects();
  return true;
}

void BM_HuntMatch180s(benchmark::State& state) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("match-bench-" + engine::NewGuid());
  std::filesystem::create_directories(dataDir);
  if (!Boot(dataDir)) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool ended = false;
  engine::Subscription sub = GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  int heroes = 0, seconds = 0;
  for (auto _ : state) {
    ended = false;
    MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
    MainApp::Instance()->StartCreateGame();
    if (!engine::Engine::RunUntil([&] { return ended; }, 300)) {
      state.SkipWithError("the match did not end by time");
      break;
    }
    heroes = static_cast<int>(GameManager::Instance()->PlayerDictionary.size());
    seconds = TimeManager::Instance()->TotalGameTime();
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
  }
  state.counters["heroes"] = heroes;
  state.counters["match_s"] = seconds;
  state.counters["peak_rss_MB"] = PeakRssKb() / 1024.0;
  cloud::CloudServices::Shutdown();
  engine::Engine::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_HuntMatch180s)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
