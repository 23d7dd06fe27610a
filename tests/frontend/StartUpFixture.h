/*
 * Launches the app's first scene for a test and records each start-up stage as a line of text in
 * the order it happens. SetUp gives the test its own data directory and a loaded catalogue, Launch
 * subscribes to the stage events and then creates the scene, and Pump steps frames until a
 * condition holds or time runs out. Tests read the recorded stages to see how far the chain came.
 * Anything that shapes the launch, such as settings, reachability or a returning player's records,
 * has to be set between SetUp and Launch.
 */
#pragma once
// The app launched from its first scene: a fresh engine and data directory, the content pack, and
// the objects of "Initialize" with the start-up chain, against the embedded cloud service. Frames are
// pumped at the wall clock's pace while the cloud's worker threads answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "frontend/AppStartup.h"
#include "frontend/BottomBarControl.h"
#include "frontend/InitializeManager.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/MainApp.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "server/GameServerFunctions.h"
#include "services/CloudAuthManager.h"
#include "services/CloudServicesManager.h"
#include "services/RemoteConfigDataManager.h"

namespace frontendtest {

class StartUpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("MATCH_TEST_LOG")) engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    GameContext::Reset();
    // A new identifier in the name keeps saves of one test, or of a test process running beside
    // it, out of another's directory.
    DataDir = std::filesystem::temp_directory_path() / ("startup-test-" + engine::NewGuid());
    std::filesystem::create_directories(DataDir);
    engine::Application::SetDataPath(DataDir);
    // A fixed seed makes the engine's random choices repeat from run to run.
    engine::Random::InitState(20240611);
    engine::GameObject* data = engine::GameObject::Create("GameDataManager");
    auto* catalogue = data->AddComponent<GameDataManager>();
    // The loader's result must be empty for the content to count as loaded. The assertion stops
    // the set-up here, before a test could run on an incomplete catalogue.
    ASSERT_TRUE(ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty());
  }
  void TearDown() override {
    // Dropped first, because the handlers write into this fixture and the shutdown below could
    // still raise events.
    _subs.Clear();
    if (MainApp* app = MainApp::Instance())
      if (net::NetworkRunner* runner = app->NetworkRunner()) runner->Shutdown();
    InternetConnectionManager::ProbeSource = nullptr;
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    engine::Settings::Clear();
    engine::Application::SetVersion("1.0.0");
    GameContext::Reset();
    std::error_code ec;
    // With the error code overload a directory that cannot be removed does not throw, so it does
    // not fail the test.
    std::filesystem::remove_all(DataDir, ec);
  }

  // The first scene, with every stage of the chain noted as it ends.
  void Launch() {
    // The subscriptions are made before the first scene is created, so that early events, "scene
    // Initialize" among them, are not missed.
    _subs += InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe(
        [this](bool up) { Stages.push_back(up ? "online" : "offline"); });
    _subs += CloudServicesManager::OnCloudServicesInitialized.Subscribe([this] { Stages.push_back("services"); });
    _subs += RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe(
        [this] { Stages.push_back("remote config"); });
    _subs += CloudServicesManager::OnCloudServicesReady.Subscribe([this] { Stages.push_back("version ok"); });
    _subs += CloudAuthManager::OnCloudAuthenticated.Subscribe(
        [this](const cloud::PlayerInfo&) { Stages.push_back("signed in"); });
    _subs += CloudSaveController::OnCloudSaveDataLoaded.Subscribe([this] { Stages.push_back("records loaded"); });
    _subs += engine::SceneManager::ActiveSceneChanged.Subscribe(
        [this](engine::Scene, engine::Scene next) { Stages.push_back("scene " + next.Name); });
    // The server functions are hooked up before the scene exists, so they are in place when the
    // chain starts the cloud services.
    GameServerFunctions::UseWithCloudServices();
    Init = AppStartup::CreateFirstScene();
  }

  // Steps frames until the predicate holds and returns true, or returns false after the given wall
  // time. The predicate is tested before the first step, so a condition already met costs no
  // frame, and again after the last one, so a result reached right at the deadline still counts.
  static bool Pump(const std::function<bool()>& pred, double wallSeconds = 20) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(wallSeconds);
    auto last = Clock::now();
    while (!pred()) {
      if (Clock::now() > end) return false;
      // The pause gives the cloud's worker threads time to answer. The step then covers the time
      // that really passed, which keeps game time in line with the timeouts of those threads.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto now = Clock::now();
      engine::Engine::Step(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    return true;
  }
  // Frames for this many wall seconds.
  static void PumpFor(double seconds) {
    // The predicate never holds, so the pump runs until its deadline, and the false it returns is
    // no failure here.
    Pump([] { return false; }, seconds);
  }

  static std::string Scene() { return engine::SceneManager::GetActiveScene().Name; }
  // The scene's name alone is not enough: the menu counts as ready once its bottom bar exists, is
  // ready and has a page selected. The null check covers frames in which the bar has not been
  // created yet.
  static bool MenuReady() {
    BottomBarControl* bar = BottomBarControl::Instance();
    return Scene() == "MainMenu" && bar && bar->IsReady() && bar->ActiveIndex() >= 0;
  }
  int Count(const std::string& stage) const {
    return static_cast<int>(std::count(Stages.begin(), Stages.end(), stage));
  }

  // The records a returning player has: the intro tutorial played. Heard before the chain decides.
  void AsReturningPlayer() {
    _subs += CloudSaveController::OnCloudSaveDataLoaded.Subscribe([] {
      auto* basic = CloudSaveController::Instance()->PlayerBasicDataController;
      // Starts from the flags already in the record, or from defaults if there are none, so the
      // other tutorial flags keep their values. The handler runs at each load, so it also covers
      // the second load after a reconnection.
      PlayerTutorialProgressData flags =
          basic->BasicData.Data.TutorialProgressData.value_or(PlayerTutorialProgressData{});
      flags.IsGamePlayCompleted = true;
      basic->BasicData.Data.TutorialProgressData = flags;
    });
  }

  std::filesystem::path DataDir;
  // Null until Launch has created the first scene.
  InitializeManager* Init = nullptr;
  // Stages in the order they ended. A repeated stage appears again, which is what Count relies on.
  std::vector<std::string> Stages;
  engine::Subscriptions _subs;
};

}  // namespace frontendtest
