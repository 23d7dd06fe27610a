// Whole co-op (180 s), bounty-hunt (210 s) and survive (600 s of its endless clock) matches with
// their bots and the scripted local hero, simulated headless: wall time per match, game seconds per
// wall second and the process's peak resident memory. Run one at a time (--benchmark_filter) for
// each mode's own peak.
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
#include "match/ScriptedHeroInput.h"
#include "match/TimeManager.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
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
  for (Enums::GameMode m :
       {Enums::GameMode::Hunt, Enums::GameMode::Coop, Enums::GameMode::SurvivorIO, Enums::GameMode::BounterHunter})
    hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(m)).Play = 5;

  MatchStartup::CreateAppObjects();
  return true;
}

// One match of the mode until its end, or `seconds` of game time after its start.
void PlayMode(benchmark::State& state, Enums::GameMode mode, double seconds) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("modes-bench-" + engine::NewGuid());
  std::filesystem::create_directories(dataDir);
  if (!Boot(dataDir)) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool ended = false, started = false;
  engine::Subscriptions subs;
  subs += GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  subs += GameManager::OnGameStarted.Subscribe([&] { started = true; });
  double played = 0, wall = 0;
  for (auto _ : state) {
    ended = started = false;
    MainApp::Instance()->SetCurrentGameMode(mode);
    MainApp::Instance()->StartCreateGame();
    if (!engine::Engine::RunUntil([&] { return started; }, 30)) {
      state.SkipWithError("the match did not start");
      break;
    }
    ScriptedHeroInput::CreateDefault();
    const double start = engine::Time::GameTime();
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Engine::RunUntil([&] { return ended; }, seconds);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    played += engine::Time::GameTime() - start;
    GameManager::Instance()->RewardPlayerUSD();
    GameManager::Instance()->DisconnectPlayer();
    engine::Engine::StepSeconds(0.5);
  }
  state.counters["match_s"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
  state.counters["x_real_time"] = wall > 0 ? played / wall : 0;
  state.counters["peak_rss_MB"] = PeakRssKb() / 1024.0;
  subs.Clear();
  cloud::CloudServices::Shutdown();
  engine::Engine::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void BM_CoopMatch180s(benchmark::State& state) { PlayMode(state, Enums::GameMode::Coop, 190); }
void BM_BountyMatch210s(benchmark::State& state) { PlayMode(state, Enums::GameMode::BounterHunter, 220); }
void BM_SurviveMatch600s(benchmark::State& state) { PlayMode(state, Enums::GameMode::SurvivorIO, 600); }
BENCHMARK(BM_CoopMatch180s)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BountyMatch210s)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SurviveMatch600s)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
