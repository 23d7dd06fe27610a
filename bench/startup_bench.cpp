// The app's start: the first scene "Initialize" through the start-up chain to a settled "MainMenu"
// for a returning player (the records stored by an earlier run), on the embedded service and over
// loopback HTTP; and a new player's start up to the intro match's hand-over. Frames are stepped as
// fast as the answers come, or at the app's own pace (the game's clock, held to the wall only while
// I/O is out). Reported per run: wall milliseconds (median, p99) and the peak RSS.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "MatchBenchFixture.h"
#include "app/GameApp.h"
#include "devtools/EnemyTestManager.h"
#include "frontend/AppStartup.h"
#include "frontend/BottomBarControl.h"
#include "frontend/SimulatedLoadingBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/SceneManager.h"
#include "server/GameServerFunctions.h"
#include "support/CloudBench.h"

namespace {

namespace fs = std::filesystem;

bool MenuSettled() {
  BottomBarControl* bar = BottomBarControl::Instance();
  SimulatedLoadingBar* loading = SimulatedLoadingBar::Instance();
  return engine::SceneManager::GetActiveScene().Name == "MainMenu" && bar && bar->IsReady() &&
         bar->ActiveIndex() >= 0 && !(loading && loading->IsScreenShown());
}

bool InIntroHandOver() {
  const std::string scene = engine::SceneManager::GetActiveScene().Name;
  return scene == "Transition" || scene == "GameScene";
}

// One launch on `dataDir`: the wall milliseconds from the first scene to `reached`, or -1.
double Launch(const fs::path& dataDir, const std::function<bool()>& reached, PumpPace pace = PumpPace::Frames) {
  engine::Engine::Reset();
  BootSpec spec;
  spec.DataDir = dataDir.string();
  spec.Silent = true;
  spec.Pace = pace;
  spec.Until = BootSpec::Stage::Content;
  std::string error;
  if (!GameApp::Boot(spec, error)) return -1;
  GameServerFunctions::UseWithCloudServices();
  const auto start = std::chrono::steady_clock::now();
  AppStartup::CreateFirstScene();
  EnemyTestManager::InstallSceneBuilder();
  const bool ok = GameApp::Pump(reached, 30);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  GameApp::Shutdown();
  return ok ? ms : -1;
}

// A data directory whose player has played the intro and five matches.
fs::path ReturningPlayer(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / (name + "-" + engine::NewGuid());
  fs::create_directories(dir);
  engine::Engine::Reset();
  BootSpec spec;
  spec.DataDir = dir.string();
  spec.Silent = true;
  spec.Pace = PumpPace::Frames;
  std::string error;
  if (!GameApp::Boot(spec, error)) return {};
  PlayerSetup player;
  player.Save = true;
  GameApp::SetUpPlayer(player);
  GameApp::Shutdown();
  return dir;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  benchsupport::Percentiles(state, ms, true);
  state.counters["peak_rss_mb"] = benchsupport::PeakRssMb();
}

void BM_ReturningPlayerToMainMenu(benchmark::State& state) {
  const fs::path dir = ReturningPlayer("startup-bench");
  if (dir.empty()) return state.SkipWithError("the returning player could not be made");
  std::vector<double> ms;
  for (auto _ : state) {
    const double t = Launch(dir, MenuSettled);
    if (t < 0) return state.SkipWithError("the main menu did not settle");
    ms.push_back(t);
    state.SetIterationTime(t / 1000);
  }
  Report(state, ms);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ReturningPlayerToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same launch at the pace the `game` program steps at.
void BM_ReturningPlayerToMainMenuAtAppPace(benchmark::State& state) {
  const fs::path dir = ReturningPlayer("startup-bench-app");
  if (dir.empty()) return state.SkipWithError("the returning player could not be made");
  std::vector<double> ms;
  for (auto _ : state) {
    const double t = Launch(dir, MenuSettled, PumpPace::Wall);
    if (t < 0) return state.SkipWithError("the main menu did not settle");
    ms.push_back(t);
    state.SetIterationTime(t / 1000);
  }
  Report(state, ms);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ReturningPlayerToMainMenuAtAppPace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReturningPlayerToMainMenuOverLoopback(benchmark::State& state) {
  const fs::path dir = ReturningPlayer("startup-bench-loopback");
  if (dir.empty()) return state.SkipWithError("the returning player could not be made");
  std::vector<double> ms;
  for (auto _ : state) {
    // The service serves the same store the embedded one wrote, so the player is the returning one.
    benchsupport::LoopbackCloud cloud(dir, GameServerFunctions::Install,
                                      engine::Application::ContentPath() / "remote_config");
    if (!cloud.Ok()) return state.SkipWithError("the loopback service did not start");
    const double t = Launch(dir, MenuSettled);
    if (t < 0) return state.SkipWithError("the main menu did not settle");
    ms.push_back(t);
    state.SetIterationTime(t / 1000);
  }
  Report(state, ms);
  engine::Settings::Clear();
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ReturningPlayerToMainMenuOverLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NewPlayerToIntroMatch(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const fs::path dir = fs::temp_directory_path() / ("startup-bench-new-" + engine::NewGuid());
    fs::create_directories(dir);
    const double t = Launch(dir, InIntroHandOver);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (t < 0) return state.SkipWithError("the new player did not reach the intro match");
    ms.push_back(t);
    state.SetIterationTime(t / 1000);
  }
  Report(state, ms);
}
BENCHMARK(BM_NewPlayerToIntroMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
