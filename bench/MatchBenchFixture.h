#pragma once
// The boot every whole-match benchmark shares: the engine, the content pack, the local cloud service
// in a fresh data directory, a returning player (intro done, five matches, five per mode) and the
// app's long-lived objects, so that a benchmark only starts its match.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/MatchStartup.h"
#include "match/MatchRecords.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"

namespace benchsupport {

// Peak resident set of the process, in megabytes.
inline double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

class MatchBenchFixture {
 public:
  MatchBenchFixture() : _dataDir(std::filesystem::temp_directory_path() / ("match-bench-" + engine::NewGuid())) {
    std::filesystem::create_directories(_dataDir);
  }
  ~MatchBenchFixture() {
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
  MatchBenchFixture(const MatchBenchFixture&) = delete;
  MatchBenchFixture& operator=(const MatchBenchFixture&) = delete;

  // False when the content or the records do not load.
  bool Boot(uint64_t seed = 1) {
    engine::Engine::Reset();
    engine::Debug::SetConsoleLevel(engine::LogLevel::None);
    engine::Application::SetDataPath(_dataDir);
    engine::Random::InitState(seed);
    auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    if (!ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty()) return false;
    GameServerFunctions::UseWithCloudServices();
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

 private:
  // Wall-clock pumping while the cloud calls complete on worker threads.
  static bool Pump(const std::function<bool()>& pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::Engine::Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }

  std::filesystem::path _dataDir;
};

}  // namespace benchsupport
