#include "GameApp.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "devtools/EnemyTestManager.h"
#include "frontend/MatchStartup.h"
#include "match/MatchRecords.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrivateFiles.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/http/WorkerPool.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "wallet/WalletStartup.h"

namespace GameApp {
namespace {

PumpPace g_pace = PumpPace::Wall;

void Prepare(const BootSpec& spec) {
  if (spec.DataDir) engine::Application::SetDataPath(*spec.DataDir);
  engine::PrivateFiles::CreateDirectory(engine::Application::DataPath());
  if (spec.Silent)
    engine::Debug::SetConsoleLevel(engine::LogLevel::None);
  else if (!spec.Verbose && !std::getenv("GAME_LOG_LEVEL"))
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
  engine::Random::InitState(spec.Seed);
  g_pace = spec.Pace;
}

bool LoadContent(std::string& error) {
  engine::GameObject* data = engine::GameObject::Create("GameDataManager");
  auto* catalogue = data->AddComponent<GameDataManager>();
  ContentErrors errors = ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath());
  if (!errors.empty()) {
    error = "the content pack does not load: " + errors.front().ToString();
    return false;
  }
  return true;
}

bool StartApp(std::string& error) {
  // The embedded service answers with the game's own server functions.
  GameServerFunctions::UseWithCloudServices();
  CloudServicesManager* manager = CloudStartup::CreateServiceObjects();
  // Before the records load: the reset rule may open its notice, and the wallet registers the player.
  WalletStartup::CreateAppObjects();
  if (!CloudStartup::RunToRecordsLoaded(
          *manager, [](const std::function<bool()>& done) { return Pump(done); }, error))
    return false;
  MatchStartup::CreateAppObjects();
  EnemyTestManager::InstallSceneBuilder();
  return true;
}

}  // namespace

bool Boot(const BootSpec& spec, std::string& error) {
  Prepare(spec);
  if (spec.Prepared) spec.Prepared();
  if (spec.Until == BootSpec::Stage::DataDir) return true;
  if (!LoadContent(error)) return false;
  if (spec.Until == BootSpec::Stage::Content) return true;
  if (StartApp(error)) return true;
  Shutdown();
  return false;
}

bool Pump(const std::function<bool()>& done, double wallSeconds) {
  using Clock = std::chrono::steady_clock;
  if (g_pace == PumpPace::Frames) {
    const auto end = Clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      engine::Engine::Step();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
  // Whole frames of the virtual clock. While no input or output is out (no worker thread busy, no
  // answer waiting for the main thread), nothing but the clock can change what happens: frames run
  // as fast as they are computed, so a wait or a retry written in seconds is seconds of the game's
  // clock. While I/O is out, the clock keeps within a few frames of the wall time since it went out:
  // a real server answers at the game time it would on a device, and its time-outs last their
  // seconds. An answer of the embedded service (on the virtual clock) comes at the same frame in
  // every run either way.
  constexpr double kLeadSeconds = 0.1;
  // Inside a frame (a handler of a loaded record) no frame can be stepped: what is waited for comes
  // with the frames that follow.
  if (engine::Engine::IsStepping()) return done();
  const double start = engine::Time::UnscaledTime();
  bool ioOut = false;
  Clock::time_point ioWallStart;
  double ioClockStart = 0;
  while (!done()) {
    const double now = engine::Time::UnscaledTime();
    if (now - start >= wallSeconds) return false;
    const bool pending = http::WorkerPool::Shared().Busy() > 0 || engine::Dispatcher::Pending() > 0;
    if (pending && !ioOut) {
      ioWallStart = Clock::now();
      ioClockStart = now;
    }
    ioOut = pending;
    if (pending &&
        now - ioClockStart > std::chrono::duration<double>(Clock::now() - ioWallStart).count() + kLeadSeconds) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    engine::Engine::Step(engine::Time::FrameStep());
  }
  return true;
}

void SetUpPlayer(const PlayerSetup& player) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub) return;
  PlayerBasicData& basic = hub->PlayerBasicDataController->BasicData.Data;
  PlayerTutorialProgressData flags;
  if (player.KeepTutorialFlags) flags = basic.TutorialProgressData.value_or(PlayerTutorialProgressData{});
  flags.IsGamePlayCompleted = player.IntroCompleted;
  basic.TutorialProgressData = flags;
  basic.TotalPlayedMatch = player.Played;
  if (player.Name) basic.PlayerName = *player.Name;
  for (const auto& [mode, plays] : player.ModePlays)
    hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(mode)).Play = plays;
  if (!player.Save) return;
  hub->PlayerBasicDataController->SavePlayerBasicData();
  hub->PlayerStatsController->SavePlayerStatsData();
  Pump([hub] { return hub->PendingSaveCount() == 0; });
}

void Shutdown() { cloud::CloudServices::Shutdown(); }

}  // namespace GameApp
