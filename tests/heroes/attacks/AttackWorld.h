#pragma once
// A small world for hero attack tests: the enemies' world (content, runner, pool, flat floor,
// match rules) with the real hero and weapon templates of the content. Enemies wait where they are
// put (the rules hold the match paused, so they neither walk nor strike); a hero stands in its
// attack state without the auto-attack loop unless a test starts it.
#include <string>
#include <vector>

#include "../../ai/enemy/EnemyWorld.h"
#include "heroes/HeroTemplates.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/WorldObjectTemplates.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "heroes/attacks/HeroAttackTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace attacktest {

class AttackWorld : public enemytest::EnemyWorld {
 public:
  void SetUp() override {
    enemytest::EnemyWorld::SetUp();
    if (HasFatalFailure()) return;
    HeroAttackTemplates::RegisterAll();
    HeroTemplates::RegisterAll();
    WorldObjectTemplates::RegisterAll();
    Rules.Paused = true;
    _subs += HeroAttackEvents::OnShot.Subscribe(
        [this](net::NetworkObject*, const std::string& what) { Shots.push_back(what); });
    _subs +=
        HeroAttackEvents::OnHit.Subscribe([this](net::NetworkObject* hero, engine::GameObject* target, int damage) {
          Hits.push_back({target ? target->GetName() : std::string(), damage, target, hero});
        });
    _subs += HeroAttackEvents::OnAttackStarted.Subscribe([this](net::NetworkObject* hero) { Starts.push_back(hero); });
    _subs += HeroAttackEvents::OnDebuffApplied.Subscribe([this](net::NetworkObject* hero, Enums::DebuffTypes type) {
      Debuffs.push_back({hero, type});
    });
  }
  void TearDown() override {
    _subs.Clear();
    enemytest::EnemyWorld::TearDown();
  }

  // The content hero template facing +z at a place with the stats given (AttackSpeed 1 unless
  // given; nothing else), standing in its attack state.
  Player* Hero(const std::string& templateName, const engine::Vector3& at,
               const std::vector<std::pair<Enums::StatTypes, float>>& stats) {
    net::NetworkObject* obj = Runner->Spawn(templateName, at);
    if (!obj) return nullptr;
    Player* hero = obj->GetGameObject().GetComponent<Player>();
    SetStat(hero, Enums::StatTypes::AttackSpeed, 1);
    for (const auto& [stat, value] : stats) SetStat(hero, stat, value);
    // Held in place: enemies standing against it must not push it off its spot.
    if (auto* body = obj->GetGameObject().GetComponent<physics::Rigidbody>()) body->SetIsKinematic(true);
    PlayerStateMachine* machine = hero->StateMachine();
    machine->ChangeState(machine->AttackState());
    physics::Physics::SyncTransform(obj->GetGameObject());
    return hero;
  }
  // A waiting enemy of the content (Puffo) at a place on the ground (its centre 0.5 up, where enemies
  // stand), with a life that outlasts the test's hits.
  EnemyAI* Enemy(const engine::Vector3& at, int level = 30) {
    EnemyAI* enemy = SpawnEnemy("Enemy_Puffo", {at.x, 0.5f, at.z}, level);
    if (enemy) physics::Physics::SyncTransform(enemy->GetGameObject());
    return enemy;
  }
  static int Life(EnemyAI* enemy) { return enemy->LifeController->EnemyCurrentLife(); }
  static int Lost(EnemyAI* enemy) { return enemy->LifeController->EnemyMaxLife() - Life(enemy); }
  template <class T>
  static T* Attack(Player* hero) {
    return hero->GetGameObject().GetComponent<T>();
  }
  // Spawned objects carrying a component.
  template <class T>
  std::vector<T*> Live() const {
    std::vector<T*> found;
    for (net::NetworkObject* obj : Runner->SpawnedObjects())
      if (T* c = obj->GetGameObject().GetComponent<T>()) found.push_back(c);
    return found;
  }
  static void Ticks(int n) { engine::Engine::StepFrames(n); }

  struct HitSeen {
    std::string Target;
    int Damage = 0;
    engine::GameObject* Object = nullptr;
    net::NetworkObject* Hero = nullptr;
  };
  std::vector<std::string> Shots;
  std::vector<HitSeen> Hits;
  std::vector<net::NetworkObject*> Starts;
  std::vector<std::pair<net::NetworkObject*, Enums::DebuffTypes>> Debuffs;

 private:
  engine::Subscriptions _subs;
};

}  // namespace attacktest
