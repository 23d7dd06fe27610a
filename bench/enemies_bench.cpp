// 300 live enemies of the hunt maps' kinds (levels 0 to 2) chasing and attacking four heroes on
// Meadow: one whole step (physics, every tick, the crowd, updates, routines, tweens, despawns) and
// its split by engine phase, with the process's peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/HeroStatsOverride.h"
#include "../tests/support/MatchWorld.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemyTemplates.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "match/BasicNetworkPooler.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/MapPlacement.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/StartGameArgs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MapColliders.h"
#include "platform/physics/Rigidbody.h"
#include "services/RemoteConfigDataManager.h"

namespace {

// The step's own processor time: other programs sharing the machine do not count against it.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  // Counts only the calling thread, so work on other threads is not in the reading. Seconds are
  // widened to 64 bits before scaling: 2 s and 5 ns give 2,000,000,005.
  static time_point now() {  // NOLINT(readability-identifier-naming): the clock interface's name
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

// Takes the peak resident size from Linux's status file, where it is given in kB: "VmHWM: 204800
// kB" returns 200. stod skips the leading blanks and stops at the unit. Without the file or the
// line the result is 0.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The early return keeps a second run in the same process from registering the name again. The
// name must be in both the template and the network prefab tables before the runner spawns it.
void RegisterBenchHero() {
  if (engine::Templates::Has("BenchHero")) return;
  engine::Templates::Register("BenchHero", [](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("BenchHero", parent);
    root->SetLayer(physics::LayerMask::Player);
    root->AddComponent<net::NetworkObject>();
    root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
    root->AddComponent<physics::BoxCollider>()->SetHeightRange(0, 2);
    root->AddComponent<SkillStatController>();
    root->AddComponent<PlayerXPController>();
    root->AddComponent<Player>(Enums::CharacterType::Robin);
    root->AddComponent<PlayerLifeController>();
    return root;
  });
  net::NetworkPrefabTable::Register("BenchHero");
}

// Builds the world, lets the fight develop for three seconds, then times single steps. Phase hooks
// write time marks as each step passes them, and the differences between neighbouring marks become
// the split. All setup stays outside the measured time.
void BM_EnemiesStep(benchmark::State& state) {
  engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  testsupport::MatchWorld world;
  if (!world.Begin("enemies-bench", 17)) {
    state.SkipWithError("content does not load");
    return;
  }
  engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
  EnemyTemplates::RegisterAll();
  RegisterBenchHero();
  const nav::MapGeometry* meadow = world.Map("Meadow");
  const nav::MapPlacement& placement = world.Placement;

  // The hunt maps' enemy kinds, as their waves name them.
  ScenePoolObjectsData pools;
  // The spawn loop reads this list through the reference `kinds`, so `pools` must stay alive and
  // its enemy list unchanged until the enemies are out.
  pools.Enemies = world.HuntEnemyKinds();
  pools.EnemyAttacks = {"BigCactusMissile", "HungryPlantMissile"};
  net::NetworkRunner* runner = world.StartRunner(pools);
  const std::vector<std::string>& kinds = pools.Enemies;
  DefaultEnemyMatchRules rules;
  // The rules are installed by address and live on this function's stack, so they have to be
  // uninstalled before it returns.
  IEnemyMatchRules::Install(&rules);
  GameContext::CurrentGameModeReader = [] { return Enums::GameMode::Hunt; };

  std::vector<engine::Vector3> heroSpots;
  // Spawn points are stored in the map's own coordinates; the placement turns them into world
  // positions, which the runner and the enemy ring below work in.
  for (const auto& p : meadow->HeroSpawnPoints) heroSpots.push_back(placement.ToWorld(p));
  for (const auto& at : heroSpots)
    runner->Spawn("BenchHero", at, engine::Quaternion::Identity(), net::PlayerRef::None(),
                  [](net::NetworkRunner*, net::NetworkObject* o) {
                    // With this much health the heroes outlast the enemies' attacks, so the load
                    // does not fall away during the run.
                    testsupport::SetHeroStat(o->GetGameObject().GetComponent<SkillStatController>(),
                                             Enums::StatTypes::Health, 1e9f);
                  });
  const int enemyCount = static_cast<int>(state.range(0));
  // Heroes, kinds and levels are dealt out in turn, so the mix is the same in each run. With four
  // heroes, enemy 7 goes to hero 3 at level 1 (7 % 4 and 7 % 3), and 300 enemies make 75 per hero.
  for (int i = 0; i < enemyCount; ++i) {
    const engine::Vector3 hero = heroSpots[static_cast<size_t>(i) % heroSpots.size()];
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    // The distance is drawn evenly, not the area, so enemies stand denser near the hero than at
    // the ring's outer edge.
    const float distance = engine::Random::Range(2.0f, 6.0f);
    const engine::Vector3 at = hero + engine::Vector3{distance * std::cos(angle), 0, distance * std::sin(angle)};
    net::NetworkObject* obj = runner->Spawn(kinds[static_cast<size_t>(i) % kinds.size()], at);
    // A spawn that gives no object, or one without the enemy component, is passed over, so fewer
    // enemies than asked for may take part.
    if (auto* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr) enemy->RPC_Init(nullptr, at, i % 3);
  }
  // Past the activation wait and into the fight.
  engine::Engine::StepSeconds(3);

  // Hooks added now run after the physics step (Input), the runner's ticks (NetworkTick) and the
  // crowd (Update), which joined their phases earlier.
  enum Mark { Start, Input, Tick, Crowd, Updates, Routines, Tweens, End, Count };
  // Each mark holds the moment its named part ended, so a hook on one phase closes the part before
  // it: the Update hook writes Crowd, the Routines hook writes Updates.
  Clock::time_point marks[Count];
  std::vector<int> hooks;
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Input, [&] { marks[Input] = Clock::now(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::NetworkTick, [&] { marks[Tick] = Clock::now(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Update, [&] { marks[Crowd] = Clock::now(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Routines, [&] { marks[Updates] = Clock::now(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Tweens, [&] { marks[Routines] = Clock::now(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::LateUpdate, [&] { marks[Tweens] = Clock::now(); }));
  std::vector<double> steps;
  std::map<int, double> split;
  int heroHits = 0, chasing = 0, attacking = 0;
  // Subscribed after the warm-up, so attacks made in those three seconds are not counted.
  engine::Subscription hits = EnemyAI::OnEnemyAttacked.Subscribe([&](EnemyAI*) { ++heroHits; });
  for (auto _ : state) {
    marks[Start] = Clock::now();
    // The step length is fixed, so the simulated time does not depend on how fast the machine is.
    engine::Engine::Step(1.0f / 60.0f);
    marks[End] = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(marks[End] - marks[Start]).count();
    steps.push_back(ms);
    // Manual timing expects seconds: a 4 ms step is passed as 0.004.
    state.SetIterationTime(ms / 1000.0);
    // Prints only steps over 2 ms, and does so after the End mark, so the output does not lengthen
    // the step it describes.
    if (std::getenv("ENEMIES_BENCH_DEBUG") && ms > 2)
      std::fprintf(stderr, "step %zu: %.2f ms: physics %.2f ticks %.2f crowd %.2f updates %.2f\n", steps.size(), ms,
                   std::chrono::duration<double, std::milli>(marks[Input] - marks[Start]).count(),
                   std::chrono::duration<double, std::milli>(marks[Tick] - marks[Input]).count(),
                   std::chrono::duration<double, std::milli>(marks[Crowd] - marks[Tick]).count(),
                   std::chrono::duration<double, std::milli>(marks[Updates] - marks[Crowd]).count());
    // The sums start at zero when first touched. The seven intervals meet end to end, so together
    // they make up the whole step: marks at 0, 1 and 3 ms add 1 to Input and 2 to Tick.
    split[Input] += std::chrono::duration<double, std::milli>(marks[Input] - marks[Start]).count();
    split[Tick] += std::chrono::duration<double, std::milli>(marks[Tick] - marks[Input]).count();
    split[Crowd] += std::chrono::duration<double, std::milli>(marks[Crowd] - marks[Tick]).count();
    split[Updates] += std::chrono::duration<double, std::milli>(marks[Updates] - marks[Crowd]).count();
    split[Routines] += std::chrono::duration<double, std::milli>(marks[Routines] - marks[Updates]).count();
    split[Tweens] += std::chrono::duration<double, std::milli>(marks[Tweens] - marks[Routines]).count();
    split[End] += std::chrono::duration<double, std::milli>(marks[End] - marks[Tweens]).count();
  }
  // The hooks write into `marks` by reference and must be gone before this function's locals are.
  for (int id : hooks) engine::Engine::RemovePhaseHook(id);
  // A snapshot of the states after the last step, not an average over the run. Heroes carry no
  // enemy state machine and are skipped.
  for (net::NetworkObject* o : runner->SpawnedObjects())
    if (auto* m = o->GetGameObject().GetComponent<EnemyAIStateMachine>()) {
      chasing += m->CurrentStateName() == Enums::EnemyAIStates::Chase;
      attacking += m->CurrentStateName() == Enums::EnemyAIStates::Attack;
    }
  std::vector<double> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  const double n = static_cast<double>(steps.size());
  if (!sorted.empty()) {
    state.counters["p50_ms"] = sorted[sorted.size() / 2];
    // For 1200 steps the index is 1188, which leaves 11 slower steps above it. The min keeps the
    // index inside the list.
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, static_cast<size_t>(n * 0.99))];
    state.counters["max_ms"] = sorted.back();
  }
  // The peak belongs to the whole process, so it includes the setup above and whatever ran earlier
  // in it.
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["chasing"] = chasing;
  state.counters["attacking"] = attacking;
  state.counters["attacks"] = heroHits;
  // Mean milliseconds per step of each part: physics, ticks (states, searches, attacks, missiles),
  // the crowd, component updates, routines, tweens and animators, rest (late updates, audio, destroys).
  state.counters["physics_ms"] = split[Input] / n;
  state.counters["ticks_ms"] = split[Tick] / n;
  state.counters["crowd_ms"] = split[Crowd] / n;
  state.counters["updates_ms"] = split[Updates] / n;
  state.counters["routines_ms"] = split[Routines] / n;
  state.counters["tweens_ms"] = split[Tweens] / n;
  state.counters["rest_ms"] = split[End] / n;
  IEnemyMatchRules::Uninstall(&rules);
  runner->Shutdown();
}
// 1200 steps of 1/60 s are 20 seconds of game time.
BENCHMARK(BM_EnemiesStep)->Arg(300)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
