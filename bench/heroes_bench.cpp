// The four heroes' share of one simulation tick in a running hunt match: two walking (the local hero
// on the joystick, a bot with a move direction), two standing with an enemy in range (range queries
// and attack timers), every hero's pickup scan and revive check. Full stat tables from the content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "MatchBenchFixture.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/MatchStartup.h"
#include "frontend/MenuScenes.h"
#include "frontend/RandomNameManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "heroes/InputHandler.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerStateMachine.h"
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
#include "platform/net/NetworkBehaviour.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "server/GameServerFunctions.h"
#include "services/AttributionController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "services/GoogleSignInManager.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

namespace {

// Starts a hunt match, arranges the four heroes by hand and then calls FixedUpdateNetwork directly
// on their behaviours, so a timed iteration covers the heroes alone and not the rest of an engine
// frame. A failed set-up step reports through SkipWithError and returns before the timed loop.
void BM_FourHeroesTick(benchmark::State& state) {
  benchsupport::MatchBenchFixture fixture("heroes-bench");
  if (!fixture.Boot()) {
    state.SkipWithError("the app did not boot");
    return;
  }
  bool started = false;
  // Subscribed before StartCreateGame, so a start raised during that call is not missed. The
  // handler writes to `started` by reference, and `sub` is declared after it so that it is
  // destroyed first.
  engine::Subscription sub = GameManager::OnGameStarted.Subscribe([&] { started = true; });
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
  MainApp::Instance()->StartCreateGame();
  if (!engine::Engine::RunUntil([&] { return started; }, 30)) {
    state.SkipWithError("the match did not start");
    return;
  }
  std::vector<Player*> heroes;
  for (const auto& [participant, ref] : GameManager::Instance()->PlayerDictionary)
    if (participant && participant->GetPlayer()) heroes.push_back(participant->GetPlayer());
  if (heroes.size() != 4) {
    state.SkipWithError("a hunt match has four heroes");
    return;
  }
  Player* local = MainApp::Instance()->GetPlayer(net::PlayerRef::None());
  std::vector<Player*> standing;
  Player* walkingBot = nullptr;
  for (Player* hero : heroes) {
    // The local hero is left out because the joystick moves it. Of the other three, the first in
    // dictionary order becomes the walker and the remaining two stand.
    if (hero == local) continue;
    if (!walkingBot)
      walkingBot = hero;
    else
      standing.push_back(hero);
  }
  // The local hero walks on the joystick, a bot by its move direction; the other two face an enemy.
  sdk::Joystick* stick = InputHandler::Instance()->joystickInput.Get();
  stick->OnPointerDown(stick->Center);
  // Drags by the handle's whole range to the right, which is full deflection. No pointer-up
  // follows, so the stick stays held for the whole run.
  stick->OnDrag(stick->Center + engine::Vector2{1, 0} * stick->HandleRange);
  for (Player* hero : standing) {
    engine::GameObject* enemy = engine::GameObject::Create("EnemyDummy");
    enemy->SetLayer(physics::LayerMask::NameToLayer("Enemy"));
    enemy->AddComponent<physics::SphereCollider>()->SetRadius(0.4f);
    // One unit to the side with a radius of 0.4 puts the collider's near surface 0.6 units from
    // the hero's position.
    enemy->GetTransform().SetPosition(hero->PlayerTransform().GetPosition() + engine::Vector3{1, 0, 0});
    physics::Physics::SyncTransform(*enemy);
  }
  engine::Engine::StepSeconds(0.5);
  walkingBot->StateMachine()->PlayerMoveDirection = {1, 0, 0};
  engine::Engine::StepSeconds(0.1);

  // Gathered once outside the timed loop, so the lookup is not measured. The raw pointers are used
  // until the loop ends, so the heroes and their components have to outlive it.
  std::vector<net::NetworkBehaviour*> behaviours;
  for (Player* hero : heroes)
    for (net::NetworkBehaviour* b : hero->GetGO()->GetComponents<net::NetworkBehaviour>()) behaviours.push_back(b);
  int64_t ticks = 0;
  for (auto _ : state) {
    for (net::NetworkBehaviour* b : behaviours) b->FixedUpdateNetwork();
    // Iterations 60, 120, 180 and so on are followed by one untimed frame.
    if (++ticks % 60 == 0) {
      // A frame of the whole match now and then, so timers run out and the walkers keep walking.
      state.PauseTiming();
      walkingBot->StateMachine()->PlayerMoveDirection = {1, 0, 0};
      engine::Engine::Step(1.0f / 60);
      state.ResumeTiming();
    }
  }
  state.counters["behaviours"] = static_cast<double>(behaviours.size());
  // Two booleans added, so 0 to 2, sampled once after the loop. The set-up aims for 2 here and 2
  // in `attacking`; a lower number means the heroes ended in a different mix of states.
  state.counters["walking"] = (local->StateMachine()->CurrentStateName() == "Moving") +
                              (walkingBot->StateMachine()->CurrentStateName() == "Moving");
  int attacking = 0;
  for (Player* hero : standing) attacking += hero->StateMachine()->CurrentStateName() == "AttackState";
  state.counters["attacking"] = attacking;
}
BENCHMARK(BM_FourHeroesTick)->Unit(benchmark::kMicrosecond);

}  // namespace
