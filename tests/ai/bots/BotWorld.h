/*
 * Builds a match on the engine's virtual clock in which bots are spawned, steered and stepped by
 * hand. The bots' questions about the match are answered by TestBotRules from plain fields, so a
 * value changed in the middle of a test shows at the next question. A bot comes from spawning a
 * hero, giving it stats and life, choosing the style it is handed, and then adding and
 * initialising its machine. Enemies and stars are bare objects found by layer, with enemy data
 * kept in the rules. The rules must be installed before a bot is initialised and are uninstalled
 * before the world ends.
 */
#pragma once
// A small world for bot tests: the shared match world (the engine on its virtual clock, the content
// pack, a flat walkable floor, one running single-peer runner), heroes with the components a bot
// steers, enemies and stars as plain objects on their layers, and match answers the test sets field
// by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../support/HeroStats.h"
#include "../../support/MatchWorld.h"
#include "ai/bots/AIAttackEnemyState.h"
#include "ai/bots/AICollectStarState.h"
#include "ai/bots/AIDeadState.h"
#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AINoneState.h"
#include "ai/bots/AIPatrolState.h"
#include "ai/bots/AIReturnBaseState.h"
#include "ai/bots/AIShadowState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/AIWaitState.h"
#include "ai/bots/IBotMatchRules.h"
#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "match/NavMeshPathGraph.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/StartGameArgs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace bottest {

// The defaults describe a Hunt match with five matches already played, which is past the counts at
// which the early-match rules apply. A test overrides the fields it cares about.
class TestBotRules : public IBotMatchRules {
 public:
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  int Elapsed = 0;
  int TotalPlayed = 5;
  int ModePlays = 5;
  Player* Local = nullptr;
  // Holds the heroes that were given an index; SpawnBot fills it when its index is not negative.
  std::map<const Player*, int> Participants;
  std::vector<engine::Vector3> Areas;
  // Handing the style out does not use it up: each request gets this same pointer until a test or
  // SpawnBot sets another.
  const AIStyleData* NextStyle = nullptr;
  // Filled by BotWorld::Enemy and keyed by the object's address. A test may edit an entry later,
  // for example clear IsValid to make an enemy count as dead.
  std::map<const engine::GameObject*, BotEnemyInfo> Enemies;
  // Not owned; it stays null unless a test supplies a map, as the co-op fixture does.
  IBotMap* Map = nullptr;

  Enums::GameMode Mode() const override { return GameMode; }
  int ElapsedTime() const override { return Elapsed; }
  int TotalPlayedMatchCount() const override { return TotalPlayed; }
  int ModePlayCount() const override { return ModePlays; }
  Player* LocalHero() const override { return Local; }
  int ParticipantIndex(const Player& hero) const override {
    auto it = Participants.find(&hero);
    // A hero without an entry gets -1, the same value as SpawnBot's default index.
    return it == Participants.end() ? -1 : it->second;
  }
  std::vector<engine::Vector3> SpawnAreaPositions() const override { return Areas; }
  const AIStyleData* NextAIStyle() override { return NextStyle; }
  std::optional<BotEnemyInfo> EnemyInfo(const engine::GameObject& object) const override {
    auto it = Enemies.find(&object);
    // No value says that the object is not an enemy at all, which differs from an entry whose
    // IsValid is false.
    if (it == Enemies.end()) return std::nullopt;
    return it->second;
  }
  IBotMap* MapObject() const override { return Map; }
};

class BotWorld : public ::testing::Test {
 public:
  void SetUp() override {
    // Setting the variable to any value, even an empty one, leaves the console level as it is;
    // otherwise only errors are printed.
    if (!std::getenv("BOT_TEST_LOG")) engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    // Hero stats live outside the fixture, so they are cleared here as well as in TearDown to keep
    // one test's values from reaching the next.
    testsupport::ClearHeroStats();
    ASSERT_TRUE(World.Begin("bot-test", 11));
    DataDir = World.DataDir;
    Data = World.Data;
    RegisterHeroTemplate();
    ASSERT_TRUE(World.Floor(80, 80));
    Runner = World.StartRunner();
    ASSERT_TRUE(Runner->IsRunning());
    // Style looks the data up through Data, so this has to come after Data is taken from the
    // world.
    Rules.NextStyle = Style(AIPlayStyles::Normal);
    IBotMatchRules::Install(&Rules);
    // The readers look at Rules when they are called, not now, so a mode or count that a test sets
    // later still reaches its readers.
    GameContext::CurrentGameModeReader = [this] { return Rules.GameMode; };
    GameContext::TotalPlayedMatchCountReader = [this] { return Rules.TotalPlayed; };
    GameContext::PathGraph = &NavMeshPathGraph::Shared();
  }
  void TearDown() override {
    // The rules are a member of this fixture, so they are withdrawn before the world ends and
    // before the fixture itself goes.
    IBotMatchRules::Uninstall(&Rules);
    World.End();
    testsupport::ClearHeroStats();
  }

  static void RegisterHeroTemplate() {
    // Templates stay registered from one test to the next, so this returns early from the second
    // test on and skips both registrations.
    if (engine::Templates::Has("BotTestHero")) return;
    engine::Templates::Register("BotTestHero", [](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create("BotTestHero", parent);
      root->SetLayer(physics::LayerMask::Player);
      root->AddComponent<net::NetworkObject>();
      root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
      root->AddComponent<physics::BoxCollider>()->SetHeightRange(0, 2);
      root->AddComponent<SkillStatController>();
      root->AddComponent<PlayerXPController>();
      root->AddComponent<PlayerLifeController>();
      root->AddComponent<PlayerStateMachine>();
      root->AddComponent<PlayerSorroundingController>();
      // Player is added last, when the controllers it works with are already on the object.
      root->AddComponent<Player>(Enums::CharacterType::Robin);
      return root;
    });
    net::NetworkPrefabTable::Register("BotTestHero");
  }

  const AIStyleData* Style(AIPlayStyles style) const { return Data->GetAIStyleData(style); }

  // A hero with Health 100, Range 4 and MoveSpeed 4.
  Player* SpawnHero(const engine::Vector3& at) {
    net::NetworkObject* obj = Runner->Spawn("BotTestHero", at);
    if (!obj) return nullptr;
    Player* hero = obj->GetGameObject().GetComponent<Player>();
    SetStat(hero, Enums::StatTypes::Health, 100);
    SetStat(hero, Enums::StatTypes::Range, 4);
    SetStat(hero, Enums::StatTypes::MoveSpeed, 4);
    // The call takes a change in life, not a new value. It follows the Health stat so that the
    // maximum is already 100 when the 100 points are added.
    hero->PlayerLifeController()->RPC_ChangePlayerLife(100, false);
    return hero;
  }
  // A bot of that style, its machine initialised (in None).
  AIStateMachine* SpawnBot(const engine::Vector3& at, AIPlayStyles style, int participantIndex = -1) {
    Player* hero = SpawnHero(at);
    // Entered before the machine is added, so the index is there when Initialize runs.
    if (participantIndex >= 0) Rules.Participants[hero] = participantIndex;
    // The machine is handed its style through the rules, so this has to be set before Initialize.
    // It stays in place for any machine made afterwards.
    Rules.NextStyle = Style(style);
    AIStateMachine* machine = hero->GetGameObject().AddComponent<AIStateMachine>();
    machine->Initialize();
    return machine;
  }
  static void SetStat(Player* hero, Enums::StatTypes stat, float value) {
    testsupport::SetHeroStat(hero->SkillStatController(), stat, value);
  }
  // Life set to `percent` of the maximum.
  static void SetLifePercent(Player* hero, int percent) {
    PlayerLifeController* life = hero->PlayerLifeController();
    // Life is first filled up, then lowered, so the result does not depend on where it stood; this
    // relies on life stopping at its maximum. With a maximum of 100 and 40 percent, it adds 100
    // and then takes off 100 * 60 / 100 = 60, leaving 40. The integer division rounds the loss
    // down.
    life->RPC_ChangePlayerLife(static_cast<int>(life->MaxLife()), false);
    life->RPC_ChangePlayerLife(-(static_cast<int>(life->MaxLife()) * (100 - percent) / 100), false);
  }
  // A plain object on a layer with a small collider (an enemy or a star for the bots' queries).
  engine::GameObject* Thing(const std::string& name, int layer, const engine::Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    auto* collider = go->AddComponent<physics::SphereCollider>();
    // The radius counts in overlap searches: the object is found while its centre is still up to
    // 0.3 outside the search sphere.
    collider->SetRadius(0.3f);
    // A trigger can be found by a query without standing in a bot's way.
    collider->SetIsTrigger(true);
    return go;
  }
  engine::GameObject* Enemy(const engine::Vector3& at, float attackRange = 2, bool miniBoss = false, float life = 100,
                            float maxLife = 100) {
    engine::GameObject* go = Thing("Enemy", physics::LayerMask::NameToLayer("Enemy"), at);
    Rules.Enemies[go] = BotEnemyInfo{true, miniBoss, life, maxLife, attackRange};
    return go;
  }
  engine::GameObject* Star(const engine::Vector3& at) {
    return Thing("Star", physics::LayerMask::NameToLayer("XPStar"), at);
  }
  static void Run(double seconds) { engine::Engine::StepSeconds(seconds); }
  // Steps until the bot is within `distance` of `point` on the ground; false after `maxSeconds`.
  static bool RunUntilNear(AIStateMachine* m, const engine::Vector3& point, float distance, double maxSeconds) {
    return engine::Engine::RunUntil(
        [&] {
          const engine::Vector3 p = m->HeroPosition();
          // Height is left out and the limit itself does not count as near.
          return engine::Vector3{p.x - point.x, 0, p.z - point.z}.Magnitude() < distance;
        },
        maxSeconds);
  }
  static Enums::PlayerAIStates State(AIStateMachine* m) { return m->GetCurrentState(); }
  static engine::Vector3 Position(AIStateMachine* m) { return m->HeroPosition(); }

  testsupport::MatchWorld World;
  std::filesystem::path DataDir;
  GameDataManager* Data = nullptr;
  net::NetworkRunner* Runner = nullptr;
  TestBotRules Rules;
};

}  // namespace bottest
