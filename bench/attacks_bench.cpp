// The heaviest part-one hero attacks in a fight: a Shaman (a toxic area every 0.3 s), a Black Widow
// (webs), a fire-ball hero with BiggerExplosion 2 and a Barbarian, on Meadow's hero spots, against 300
// live enemies of the hunt maps' kinds that chase and strike them. One whole step per iteration: the
// mean and the 99th percentile, with the same fight by heroes that do not attack beside it (Arg 0),
// whose difference is the attacks' share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "../tests/support/HeroStatsOverride.h"
#include "../tests/support/MatchWorld.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyTemplates.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/MatchEvents.h"
#include "heroes/HeroTemplates.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/WorldObjectTemplates.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "heroes/attacks/HeroAttackTemplates.h"
#include "heroes/attacks/PulseArea.h"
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
  static time_point now() {  // NOLINT(readability-identifier-naming): the clock interface's name
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

// A hero that never attacks: the same fight without the attacks.
void RegisterIdleHero() {
  if (engine::Templates::Has("IdleBenchHero")) return;
  engine::Templates::Register("IdleBenchHero", [](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("IdleBenchHero", parent);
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
  net::NetworkPrefabTable::Register("IdleBenchHero");
}

void BM_AttacksStep(benchmark::State& state) {
  const bool attacking = state.range(0) != 0;
  engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  testsupport::MatchWorld world;
  if (!world.Begin("attacks-bench", 23)) {
    state.SkipWithError("content does not load");
    return;
  }
  GameDataManager* data = world.Data;
  engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
  EnemyTemplates::RegisterAll();
  HeroAttackTemplates::RegisterAll();
  HeroTemplates::RegisterAll();
  WorldObjectTemplates::RegisterAll();
  RegisterIdleHero();
  const nav::MapGeometry* meadow = world.Map("Meadow");
  const nav::MapPlacement& placement = world.Placement;
  const std::vector<std::string> kinds = world.HuntEnemyKinds();
  // The match's own pools (every weapon, effect, text and pickup), as a match fills them.
  net::NetworkRunner* runner = world.StartRunner(data->Content().PoolObjectsData);
  DefaultEnemyMatchRules rules;
  IEnemyMatchRules::Install(&rules);
  GameContext::CurrentGameModeReader = [] { return Enums::GameMode::Hunt; };

  const char* heroes[] = {"Hero_Shaman", "Hero_BlackWidow", "Hero_AkaOz", "Hero_BigG"};
  std::vector<engine::Vector3> heroSpots;
  for (const auto& p : meadow->HeroSpawnPoints) heroSpots.push_back(placement.ToWorld(p));
  for (size_t i = 0; i < heroSpots.size() && i < 4; ++i) {
    net::NetworkObject* obj = runner->Spawn(attacking ? heroes[i] : "IdleBenchHero", heroSpots[i]);
    if (!obj) continue;
    if (auto* body = obj->GetGameObject().GetComponent<physics::Rigidbody>()) body->SetIsKinematic(true);
    auto* stats = obj->GetGameObject().GetComponent<SkillStatController>();
    using S = Enums::StatTypes;
    // Enemies must stay alive: the hits cost what they cost, the wave stays at 300.
    for (auto [stat, value] : {std::pair{S::Health, 1e9f},
                               {S::Damage, 1.0f},
                               {S::Range, 4.0f},
                               {S::AttackSpeed, 1.5f},
                               {S::ImprovedWeb, 1.5f},
                               {S::ToxicPlague, 2.0f},
                               {S::BiggerExplosion, 2.0f},
                               {S::Ricochet, 1.0f}})
      testsupport::SetHeroStat(stats, stat, value);
  }
  const int enemyCount = 300;
  for (int i = 0; i < enemyCount; ++i) {
    const engine::Vector3 hero = heroSpots[static_cast<size_t>(i) % std::min<size_t>(4, heroSpots.size())];
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    const float distance = engine::Random::Range(1.5f, 5.0f);
    const engine::Vector3 at = hero + engine::Vector3{distance * std::cos(angle), 0, distance * std::sin(angle)};
    net::NetworkObject* obj = runner->Spawn(kinds[static_cast<size_t>(i) % kinds.size()], at);
    if (auto* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr) enemy->RPC_Init(nullptr, at, 2);
  }
  MatchEvents::OnGameStarted.Raise();
  // Past the activation wait and into the fight: areas and webs pile up to their usual number.
  engine::Engine::StepSeconds(3);

  int shots = 0, hits = 0, areas = 0, mostAreas = 0;
  engine::Subscriptions subs;
  subs += HeroAttackEvents::OnShot.Subscribe([&](net::NetworkObject*, const std::string&) { ++shots; });
  subs += HeroAttackEvents::OnHit.Subscribe([&](net::NetworkObject*, engine::GameObject*, int) { ++hits; });
  subs +=
      HeroAttackEvents::OnAreaOpened.Subscribe([&](net::NetworkObject*) { mostAreas = std::max(mostAreas, ++areas); });
  subs += HeroAttackEvents::OnAreaClosed.Subscribe([&](net::NetworkObject*) { --areas; });
  std::vector<double> steps;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    engine::Engine::Step(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    steps.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  int live = 0;
  for (net::NetworkObject* o : runner->SpawnedObjects())
    if (auto* enemy = o->GetGameObject().GetComponent<EnemyAI>()) live += enemy->IsDead.Get() ? 0 : 1;
  std::vector<double> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double s : steps) total += s;
  if (!sorted.empty()) {
    state.counters["mean_ms"] = total / static_cast<double>(steps.size());
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
    state.counters["max_ms"] = sorted.back();
  }
  state.counters["live_enemies"] = live;
  state.counters["shots"] = shots;
  state.counters["hits"] = hits;
  state.counters["most_areas"] = mostAreas;
  subs.Clear();
  IEnemyMatchRules::Uninstall(&rules);
  runner->Shutdown();
}
BENCHMARK(BM_AttacksStep)
    ->ArgName("attacking")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
