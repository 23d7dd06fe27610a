/*
 * Prepares the world that enemy tests run in and gives them short steps for spawning, setting
 * stats and passing time. SetUp works in a fixed order: it clears static state, begins the world,
 * registers templates, lays the floor, creates remote config and player records, starts the runner
 * and then installs the match rules. A test changes Rules, Mode or a stat, spawns through the
 * runner and calls Run, since time advances only when the clock is stepped. TearDown removes the
 * rules and the hero readers before it ends the world.
 */
#pragma once
// A small world for enemy tests: the shared match world (the engine on its virtual clock, the
// content pack, a flat walkable floor, one running single-peer runner with a pool), the enemy
// templates, test heroes on the "Player" layer with stats of the test table, and match rules the
// test sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../support/HeroStats.h"
#include "../../support/MatchWorld.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIAttackState.h"
#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAIDeadState.h"
#include "ai/enemy/EnemyAIHomeState.h"
#include "ai/enemy/EnemyAIIdleState.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAINoneState.h"
#include "ai/enemy/EnemyAIPatrolState.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemyAIStunnedState.h"
#include "ai/enemy/EnemyAITargetState.h"
#include "ai/enemy/EnemyAITryState.h"
#include "ai/enemy/EnemyTemplates.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "match/BasicNetworkPooler.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/StartGameArgs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace enemytest {

// Match rules a test sets field by field.
class TestRules : public IEnemyMatchRules {
 public:
  Enums::EnemyAIStates DefaultState = Enums::EnemyAIStates::Idle;
  Enums::EnemyRewardTypes Reward = Enums::EnemyRewardTypes::XP;
  // Only the answer to a question. A test that pauses the match also has to raise OnMatchPaused
  // for those that listen.
  bool Paused = false;
  bool Active = true;
  Player* Local = nullptr;
  // Empty means that there is no boss to keep enemies away.
  std::optional<engine::Vector3> Boss;
  // Borrowed from the test, which must keep the data alive as long as enemies may read it; null
  // means no remote boss data.
  const SingleMatchBossRemoteData* BossData = nullptr;
  int Coins = 0;
  int BossDeaths = 0;
  std::vector<std::pair<Player*, float>> BossKilledMessages;

  Enums::EnemyAIStates GameEnemiesDefaultState() const override { return DefaultState; }
  Enums::EnemyRewardTypes EnemyRewardOnDeath() const override { return Reward; }
  // Adds up the amounts, so Coins is the total reported and not the number of calls.
  void RPC_CoinSpawned(int amount) override { Coins += amount; }
  bool IsGamePaused() const override { return Paused; }
  bool IsGameActive() const override { return Active; }
  Player* LocalHero() const override { return Local; }
  std::optional<engine::Vector3> RejectingBossPosition() const override { return Boss; }
  const SingleMatchBossRemoteData* RaidMiniBossData() const override { return BossData; }
  void MiniBossDead() override { ++BossDeaths; }
  int KingDeaths = 0;
  void KingDead() override { ++KingDeaths; }
  void DisplayMiniBossKilled(Player* killer, float usd) override { BossKilledMessages.emplace_back(killer, usd); }
};

class EnemyWorld : public ::testing::Test {
 public:
  void SetUp() override {
    // Setting ENEMY_TEST_LOG in the environment, to whatever value, leaves the console level
    // alone; otherwise only errors are printed.
    if (!std::getenv("ENEMY_TEST_LOG")) engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    // Hero stats and the two readers are static, so whatever an earlier test in the same process
    // left there is cleared first.
    testsupport::ClearHeroStats();
    PlayerLifeController::LocalHeroReader = nullptr;
    PlayerLifeController::MatchActiveReader = nullptr;
    ASSERT_TRUE(World.Begin("enemy-test", 7));
    DataDir = World.DataDir;
    Data = World.Data;
    EnemyTemplates::RegisterAll();
    RegisterHeroTemplate();
    ASSERT_TRUE(World.Floor(60, 60));
    engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
    Hub = engine::GameObject::Create("CloudSave")->AddComponent<CloudSaveController>();
    // Needs Hub, which is created just above. Five finished matches lie past the early ones with
    // reduced factors, so enemies show their plain design values unless a test says otherwise.
    SetPlayer(true, 5);
    ScenePoolObjectsData pools;
    // Names the template whose instance the reuse test expects to get back after a despawn.
    pools.Enemies = {"Enemy_Puffo"};
    Runner = World.StartRunner(pools, 1);
    Pool = World.Pool;
    ASSERT_TRUE(Runner->IsRunning());
    IEnemyMatchRules::Install(&Rules);
    // Reads Mode at the time of each call, so a test may change the field after SetUp and before
    // it spawns.
    GameContext::CurrentGameModeReader = [this] { return Mode; };
  }
  void TearDown() override {
    // Taken out while the world still stands, so that objects which go away with it no longer
    // reach the test's rules.
    IEnemyMatchRules::Uninstall(&Rules);
    PlayerLifeController::LocalHeroReader = nullptr;
    PlayerLifeController::MatchActiveReader = nullptr;
    World.End();
    testsupport::ClearHeroStats();
  }

  // The player's records as a match reads them (held, not saved).
  void SetPlayer(bool introCompleted, int totalPlayed) {
    // A reference into the hub's own record, so the writes below take effect at once without a
    // save.
    PlayerBasicData& basic = Hub->PlayerBasicDataController->BasicData.Data;
    PlayerTutorialProgressData flags;
    // The flags start from their defaults and replace the old ones as a whole, so no flag survives
    // from an earlier call.
    flags.IsGamePlayCompleted = introCompleted;
    basic.TutorialProgressData = flags;
    basic.TotalPlayedMatch = totalPlayed;
  }

  static void RegisterHeroTemplate() {
    // The registry is static and can still hold the template from an earlier test, so it is
    // registered only once.
    if (engine::Templates::Has("TestHero")) return;
    engine::Templates::Register("TestHero", [](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create("TestHero", parent);
      root->SetLayer(physics::LayerMask::Player);
      root->AddComponent<net::NetworkObject>();
      // Kinematic, so forces do not move the hero and it stays where a test puts it.
      root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
      root->AddComponent<physics::BoxCollider>()->SetHeightRange(0, 2);
      root->AddComponent<SkillStatController>();
      root->AddComponent<PlayerXPController>();
      root->AddComponent<Player>(Enums::CharacterType::Robin);
      root->AddComponent<PlayerLifeController>();
      return root;
    });
    // Spawn is given only a name, so the template must also be entered in the network prefab
    // table.
    net::NetworkPrefabTable::Register("TestHero");
  }

  // A hero with this Health, set once it has spawned (its own sheet is taken at the spawn); a full
  // life stays full when the maximum changes.
  Player* SpawnHero(const engine::Vector3& at, float health = 100) {
    net::NetworkObject* obj = Runner->Spawn("TestHero", at);
    if (!obj) return nullptr;
    testsupport::SetHeroStat(obj->GetGameObject().GetComponent<SkillStatController>(), Enums::StatTypes::Health,
                             health);
    return obj->GetGameObject().GetComponent<Player>();
  }
  static void SetStat(Player* hero, Enums::StatTypes stat, float value) {
    testsupport::SetHeroStat(hero->GetGameObject().GetComponent<SkillStatController>(), stat, value);
  }
  static PlayerLifeController* Life(Player* hero) { return hero->GetGameObject().GetComponent<PlayerLifeController>(); }

  // Returns null when the spawn fails or the object has no EnemyAI. RPC_Init hands over position
  // and level and starts the 0.7 s wait, so the enemy comes back still in None.
  EnemyAI* SpawnEnemy(const std::string& templateName, const engine::Vector3& at, int level = 0) {
    net::NetworkObject* obj = Runner->Spawn(templateName, at);
    EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    if (enemy) enemy->RPC_Init(nullptr, at, level);
    return enemy;
  }
  // Spawned and past its 0.7 s wait.
  EnemyAI* ActiveEnemy(const std::string& templateName, const engine::Vector3& at, int level = 0) {
    EnemyAI* enemy = SpawnEnemy(templateName, at, level);
    // Moves the whole world, not just this enemy: heroes and enemies spawned earlier live through
    // these 0.75 s too. About 0.05 s remain after the wait, in which the new enemy can already see
    // a hero and react.
    Run(0.75);
    return enemy;
  }
  static EnemyAIStateMachine* Machine(EnemyAI* e) { return e->StateMachineController.Get(); }
  static Enums::EnemyAIStates State(EnemyAI* e) { return e->StateMachineController->CurrentStateName(); }
  // Counts real seconds. With a time scale of 2, Run(4) moves the simulation on by about 8 s.
  static void Run(double seconds) { engine::Engine::StepSeconds(seconds); }
  // A design record of the pack, changed for one test (the pack is the test's own copy).
  SingleEnemyData& MutableEnemy(Enums::EnemyName kind) {
    // The kind must exist in the pack, since the pointer is used unchecked. Change the record
    // before the spawn that is to use it.
    return const_cast<SingleEnemyData&>(*Data->GetEnemyData(kind));
  }

  testsupport::MatchWorld World;
  std::filesystem::path DataDir;
  GameDataManager* Data = nullptr;
  net::NetworkRunner* Runner = nullptr;
  BasicNetworkPooler* Pool = nullptr;
  CloudSaveController* Hub = nullptr;
  TestRules Rules;
  Enums::GameMode Mode = Enums::GameMode::Hunt;
};

}  // namespace enemytest
