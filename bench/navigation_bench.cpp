// Navmesh builds of the authored maps and a crowd of 300 agents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/Navigation.h"

namespace {

using engine::Vector3;

// Times two parts of navigation: building a navmesh from a named map, and single updates of a
// crowd whose agents keep walking. Both get their map from this loader, which hands back an empty
// map when loading fails, so the callers rely on their own check after the build or scan. The
// crowd benchmark works on the one shared crowd: it saves the settings, configures and scans,
// seats the agents, lets them settle, measures, and then puts the settings back.
nav::MapGeometry LoadMap(const std::string& name) {
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  auto m = nav::MapGeometry::Load(name);
  return m ? *m : nav::MapGeometry{};
}

void BM_NavMeshBuild(benchmark::State& state, const char* mapName) {
  nav::MapGeometry map = LoadMap(mapName);
  int polys = 0;
  for (auto _ : state) {
    // The map is loaded before the loop, so file reading is not timed. The mesh dies at the end of
    // each pass, so freeing it is.
    auto mesh = nav::NavMeshBuilder::Build(map, nav::MapPlacement::MatchSpawn());
    if (!mesh) {
      state.SkipWithError("map did not build");
      break;
    }
    polys = mesh->PolyCount();
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["polys"] = polys;
}
BENCHMARK_CAPTURE(BM_NavMeshBuild, Meadow, "Meadow")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBuild, Canyon, "Canyon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBuild, Ruins, "Ruins")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBuild, Fortress, "Fortress")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBuild, Arena, "Arena")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavMeshBuild, Training, "Training")->Unit(benchmark::kMillisecond);

// One crowd update (1/60 s) of 300 agents walking between random points of the Meadow map, for
// 600 updates. Arguments: the number of groups stepped in turn (1 = every agent every update),
// visibility optimisation every Mth step of an agent, avoidance on or off, the agent count.
// Counters give the median, 99th percentile and worst update.
void BM_CrowdTick(benchmark::State& state) {
  // The indexes follow the order of ArgNames and Args in the registration below; a change to one
  // must be made in the other.
  const int groups = static_cast<int>(state.range(0));
  const int optimizeEvery = static_cast<int>(state.range(1));
  const bool avoidance = state.range(2) != 0;
  const int agentsWanted = static_cast<int>(state.range(3));
  engine::Engine::Reset();
  engine::Random::InitState(99);
  nav::NavCrowd::Settings settings = nav::Navigation::Crowd().GetSettings();
  // Copied before the two fields change, because the crowd outlives this run and the next argument
  // set starts from its settings.
  nav::NavCrowd::Settings saved = settings;
  settings.UpdateGroups = std::max(1, groups);
  settings.OptimizeGroups = std::max(1, optimizeEvery);
  nav::Navigation::Crowd().Configure(settings);
  nav::Navigation::SetAutoUpdate(false);
  nav::MapGeometry map = LoadMap("Meadow");
  if (!nav::Navigation::Scan(map, nav::MapPlacement::MatchSpawn())) {
    state.SkipWithError("Meadow did not build");
    return;
  }
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  engine::RandomSource rng(7);
  // Draws x and z inside the mesh bounds until the nearest mesh point is under 0.1 away
  // horizontally. Height is ignored: a draw of (3, 0, 4) with nearest point (3.05, 1.2, 4.05) is
  // 0.07 off and returns that raised point. The loop has no other exit, so the mesh must have
  // ground to hit.
  auto randomPoint = [&] {
    Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    for (;;) {
      Vector3 p{rng.Range(lo.x, hi.x), 0, rng.Range(lo.z, hi.z)};
      Vector3 on;
      if (mesh->NearestPoint(p, on) && std::hypot(on.x - p.x, on.z - p.z) < 0.1f) return on;
    }
  };
  std::vector<nav::NavAgent*> agents;
  for (int i = 0; i < agentsWanted; ++i) {
    auto* go = engine::GameObject::Create("Agent");
    go->GetTransform().SetPosition(randomPoint());
    auto* a = go->AddComponent<nav::NavAgent>();
    a->SetAvoidance(avoidance);
    a->SetDestination(randomPoint());
    agents.push_back(a);
  }
  nav::NavCrowd& crowd = nav::Navigation::Crowd();
  const float dt = 1.0f / 60.0f;
  // Settle the first path requests out of the measurement.
  for (int i = 0; i < 30; ++i) crowd.Update(dt);
  std::vector<double> ticks;
  ticks.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    crowd.Update(dt);
    auto t1 = std::chrono::steady_clock::now();
    ticks.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    // Arrived agents get a new goal off the clock. Without one they would stand still and the
    // later updates would measure an idle crowd.
    state.PauseTiming();
    for (auto* a : agents)
      if (a->ReachedDestination()) a->SetDestination(randomPoint());
    state.ResumeTiming();
  }
  std::sort(ticks.begin(), ticks.end());
  if (!ticks.empty()) {
    // The samples are sorted, so 600 of them give index 300 for the median, 594 for the 99th
    // percentile and 599 for the worst.
    state.counters["median_us"] = ticks[ticks.size() / 2];
    state.counters["p99_us"] = ticks[ticks.size() * 99 / 100];
    state.counters["max_us"] = ticks.back();
  }
  state.counters["agents"] = crowd.SeatedCount();
  nav::Navigation::Crowd().Configure(saved);
  engine::Engine::Reset();
}
BENCHMARK(BM_CrowdTick)
    ->ArgNames({"groups", "optimize_every", "avoidance", "agents"})
    ->Args({1, 1, 1, 300})  // plain DetourCrowd: every agent, every step
    ->Args({1, 1, 0, 300})
    ->Args({1, 4, 1, 300})
    ->Args({2, 4, 1, 300})  // the defaults
    ->Args({3, 4, 1, 300})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
