// The heaviest hero attacks against a wave of 300 live enemies on a flat floor: a Skull Master with
// three rings of eight skulls, a Necromancer with four summons, a Captain Hook and a Gentleman
// throwing five hooks and hats (ExtraShot 4), each auto-attacking by its state machine. Each step's processor time, its
// network tick (every hero, enemy, skull, hat and summon) and, against the same world whose heroes carry no attack, the
// attacks' share of the tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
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
#include "heroes/Player.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/PlayerXPController.h"
#include "heroes/WorldObjectTemplates.h"
#include "heroes/attacks/CaptainHookAttackController.h"
#include "heroes/attacks/GentlemanAttackController.h"
#include "heroes/attacks/NecroAttackEnded.h"
#include "heroes/attacks/SignatureAttackTemplates.h"
#include "heroes/attacks/SkullMasterAttackController.h"
#include "match/BasicNetworkPooler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/StartGameArgs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "services/RemoteConfigDataManager.h"

namespace {

using S = Enums::StatTypes;

// The step's own processor time: other programs sharing the machine do not count against it.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  // Time the thread spends blocked or asleep is not counted, nor is work done by other threads.
  static time_point now() {  // NOLINT(readability-identifier-naming): the clock interface's name
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

// Both arguments are captured by value, because the template builds heroes long after this call
// has returned. The heroes differ only in what `attach` adds.
void RegisterHero(const std::string& name, const std::function<void(engine::GameObject&)>& attach) {
  engine::Templates::Register(name, [name, attach](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->SetLayer(physics::LayerMask::Player);
    root->AddComponent<net::NetworkObject>();
    root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
    root->AddComponent<physics::BoxCollider>()->SetHeightRange(0, 2);
    engine::GameObject::Create("Model", &root->GetTransform())->AddComponent<engine::Animator>();
    root->AddComponent<SkillStatController>();
    root->AddComponent<PlayerXPController>();
    root->AddComponent<PlayerAnimationController>();
    root->AddComponent<PlayerLifeController>();
    root->AddComponent<PlayerStateMachine>();
    // Runs once the stat, animation, life and state components are in place, and before Player, so
    // Player joins an object that already has its attack.
    attach(*root);
    root->AddComponent<Player>(Enums::CharacterType::Robin);
    return root;
  });
  net::NetworkPrefabTable::Register(name);
}

double MeanOf(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}
// Takes a copy, so sorting leaves the caller's values in step order. With 1200 values it returns
// the one at index 1188; an empty list gives 0.
double P99Of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * 0.99))];
}

// These two carry the plain run's means over to the run with attacks. Zero means no plain run has
// finished in this process, and then no share is reported.
double g_plainTickMean = 0;
double g_plainStepMean = 0;

// Arg 0: the heroes carry no attack; arg 1: the four heavy attacks.
void BM_AttacksStep(benchmark::State& state) {
  const bool withAttacks = state.range(0) == 1;
  engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
  // Stat overrides are cleared on entry as well as at the end, so values set by an earlier run
  // cannot reach these heroes.
  testsupport::ClearHeroStats();
  engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  testsupport::MatchWorld world;
  if (!world.Begin("heavy-attacks-bench", 23)) {
    state.SkipWithError("content does not load");
    return;
  }
  GameDataManager* data = world.Data;
  engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
  EnemyTemplates::RegisterAll();
  SignatureAttackTemplates::RegisterAll();
  WorldObjectTemplates::RegisterAll();
  // The plain hero has the same components as the others except the attack, so the difference
  // between the two runs comes from the attacks and what they cause.
  RegisterHero("BenchPlain", [](engine::GameObject&) {});
  RegisterHero("BenchSkull", [](engine::GameObject& go) { go.AddComponent<SkullMasterAttackController>(); });
  RegisterHero("BenchNecro", [](engine::GameObject& go) { go.AddComponent<NecroAttackEnded>(); });
  RegisterHero("BenchGentleman", [](engine::GameObject& go) { go.AddComponent<GentlemanAttackController>(); });
  RegisterHero("BenchHook", [](engine::GameObject& go) { go.AddComponent<CaptainHookAttackController>(); });
  world.Floor(80, 80);

  // The match's pools (effects and texts included), with only the one enemy kind.
  ScenePoolObjectsData pools = data->Content().PoolObjectsData;
  // `pools` is a copy, so narrowing the enemy list leaves the loaded content as it was.
  pools.Enemies = {"Enemy_Puffo"};
  net::NetworkRunner* runner = world.StartRunner(pools);
  DefaultEnemyMatchRules rules;
  // Held by address: `rules` is a local and has to be uninstalled before the function ends.
  IEnemyMatchRules::Install(&rules);
  // Co-op: summons live 30 s, so four stay up through the run.
  GameContext::CurrentGameModeReader = [] { return Enums::GameMode::Coop; };

  // Spots and kinds are matched by index. The Necromancer must stay at index 1, since the code
  // below takes heroes[1] for its component and spots[1] for its summons.
  const std::vector<engine::Vector3> spots = {{-12, 0, -12}, {12, 0, -12}, {-12, 0, 12}, {12, 0, 12}};
  const std::vector<std::string> kinds = {"BenchSkull", "BenchNecro", "BenchHook", "BenchGentleman"};
  std::vector<Player*> heroes;
  for (size_t i = 0; i < spots.size(); ++i) {
    net::NetworkObject* obj = runner->Spawn(withAttacks ? kinds[i] : "BenchPlain", spots[i]);
    Player* hero = obj->GetGameObject().GetComponent<Player>();
    // Every hero gets the full set, the plain ones too, so health, range and speed are equal in
    // both runs. Eight skulls on three layers make 24.
    for (auto [stat, value] : std::vector<std::pair<S, float>>{{S::Health, 1e9f},
                                                               {S::Damage, 1},
                                                               {S::Range, 3},
                                                               {S::AttackSpeed, 1},
                                                               {S::MoveSpeed, 4},
                                                               {S::MoreSkulls, 8},
                                                               {S::MoreSkullLayers, 3},
                                                               {S::ExtraShot, 4}})
      testsupport::SetHeroStat(hero->SkillStatController(), stat, value);
    // The stats were overridden after the spawn, so the skull controller has to be told. This
    // comes after the whole list is set, when the skull count and the layer count are both in
    // place.
    if (auto* skull = obj->GetGameObject().GetComponent<SkullMasterAttackController>())
      skull->StatsChanged(S::MoreSkulls);
    hero->StateMachine()->SetIsGameStarted(true);
    heroes.push_back(hero);
  }
  const int enemyCount = static_cast<int>(state.range(1));
  for (int i = 0; i < enemyCount; ++i) {
    // Enemies are dealt to the four spots in turn: enemy 5 goes to spot 1, and 300 make 75 around
    // each. The spots are at least 24 apart and the rings reach 6, so the groups start separate.
    const engine::Vector3 hero = spots[static_cast<size_t>(i) % spots.size()];
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    const float distance = engine::Random::Range(1.5f, 6.0f);
    const engine::Vector3 at = hero + engine::Vector3{distance * std::cos(angle), 0, distance * std::sin(angle)};
    net::NetworkObject* obj = runner->Spawn("Enemy_Puffo", at);
    if (auto* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr) enemy->RPC_Init(nullptr, at, 20);
  }
  // Stays null in the plain run, which switches off the topping up of summons in the loop below.
  NecroAttackEnded* necro = withAttacks ? heroes[1]->GetGameObject().GetComponent<NecroAttackEnded>() : nullptr;
  engine::Engine::StepSeconds(1);

  Clock::time_point start, input, tick, end;
  std::vector<int> hooks;
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Input, [&] { input = Clock::now(); }));
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::NetworkTick, [&] { tick = Clock::now(); }));
  // The ticks run in the NetworkTick phase, after its hooks: the Update hook closes them.
  hooks.push_back(engine::Engine::AddPhaseHook(engine::Phase::Update, [&] { end = Clock::now(); }));
  std::vector<double> steps, ticks;
  for (auto _ : state) {
    // Missing summons are replaced before the start mark, so the cost of creating them is not part
    // of the timed step.
    if (necro)
      while (necro->SummonCount() < 4) {
        const int before = necro->SummonCount();
        // The current count spreads the summons along z: with two already up, the third is asked
        // for at (13, 0, -10).
        necro->AttackEnded(spots[1] + engine::Vector3{1, 0, static_cast<float>(before)}, 20);
        // If the call added no summon, trying again could loop forever, so this step runs with
        // fewer than four.
        if (necro->SummonCount() == before) break;
      }
    start = Clock::now();
    engine::Engine::Step(1.0f / 60.0f);
    const Clock::time_point done = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(done - start).count();
    steps.push_back(ms);
    // Both marks were written by hooks during the step just run, so they belong to the same step
    // as `ms`.
    ticks.push_back(std::chrono::duration<double, std::milli>(end - tick).count());
    state.SetIterationTime(ms / 1000.0);
  }
  // The hooks capture the time marks by reference, so they are removed while those locals still
  // exist.
  for (int id : hooks) engine::Engine::RemovePhaseHook(id);
  state.counters["step_mean_ms"] = MeanOf(steps);
  state.counters["step_p99_ms"] = P99Of(steps);
  state.counters["tick_mean_ms"] = MeanOf(ticks);
  state.counters["tick_p99_ms"] = P99Of(ticks);
  // The attacks' share: what the same world costs more with them (near 0 or below is noise).
  if (!withAttacks) {
    g_plainTickMean = MeanOf(ticks);
    g_plainStepMean = MeanOf(steps);
  } else if (g_plainTickMean > 0 && g_plainStepMean > 0) {
    // A share of the loaded run's time, not the increase over the plain one: 2 ms plain against 5
    // ms with attacks gives 0.6.
    state.counters["attacks_share_of_tick"] = 1.0 - g_plainTickMean / MeanOf(ticks);
    state.counters["attacks_share_of_step"] = 1.0 - g_plainStepMean / MeanOf(steps);
  }
  if (withAttacks) {
    int skulls = 0;
    // Only the hero with the skull controller adds to the sum; the other three are skipped.
    for (Player* hero : heroes)
      if (auto* s = hero->GetGameObject().GetComponent<SkullMasterAttackController>()) skulls += s->TotalSkulls();
    state.counters["skulls"] = skulls;
    state.counters["summons"] = necro ? necro->SummonCount() : 0;
  }
  // The rules go first, then the runner, then the world the runner was started from.
  IEnemyMatchRules::Uninstall(&rules);
  runner->Shutdown();
  world.End();
  testsupport::ClearHeroStats();
}
// The plain run must come first, because it fills the means the second run compares with. Each run
// covers 20 seconds of game time, which with the one-second warm-up stays below the summons'
// lifetime.
BENCHMARK(BM_AttacksStep)
    ->Args({0, 300})
    ->Args({1, 300})
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
