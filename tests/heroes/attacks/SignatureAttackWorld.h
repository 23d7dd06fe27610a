#pragma once
// A small world for the orbit, melee, beam, bone, hat and summon attacks: the enemies' world
// (content, runner, pool, flat floor, match rules held paused, so enemies wait where they are put)
// with test heroes that carry the attack under test, their animation and state machine, standing in
// the attack state without the auto-attack loop.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../ai/enemy/EnemyWorld.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/WorldObjectTemplates.h"
#include "heroes/attacks/SignatureAttackTemplates.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace attacktest {

class SignatureAttackWorld : public enemytest::EnemyWorld {
 public:
  using StatList = std::vector<std::pair<Enums::StatTypes, float>>;

  void SetUp() override {
    enemytest::EnemyWorld::SetUp();
    if (HasFatalFailure()) return;
    SignatureAttackTemplates::RegisterAll();
    WorldObjectTemplates::RegisterAll();
    Rules.Paused = true;
  }

  // A test hero whose attack component is added by `attach` (before the hero takes its components).
  static void RegisterHero(const std::string& name, const std::function<void(engine::GameObject&)>& attach) {
    engine::Templates::Register(name, [name, attach](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create(name, parent);
      root->SetLayer(physics::LayerMask::Player);
      root->AddComponent<net::NetworkObject>();
      root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
      root->AddComponent<physics::BoxCollider>()->SetHeightRange(0, 2);
      engine::GameObject* model = engine::GameObject::Create("Model", &root->GetTransform());
      model->AddComponent<engine::Animator>();
      root->AddComponent<SkillStatController>();
      root->AddComponent<PlayerXPController>();
      root->AddComponent<PlayerAnimationController>();
      root->AddComponent<PlayerLifeController>();
      root->AddComponent<PlayerStateMachine>();
      attach(*root);
      root->AddComponent<Player>(Enums::CharacterType::Robin);
      return root;
    });
    net::NetworkPrefabTable::Register(name);
  }

  // A hero of a registered test template, facing +z, with these stats, in its attack state.
  Player* Hero(const std::string& templateName, const engine::Vector3& at, const StatList& stats,
               net::PlayerRef owner = net::PlayerRef::None()) {
    net::NetworkObject* obj = Runner->Spawn(templateName, at, engine::Quaternion::Identity(), owner);
    if (!obj) return nullptr;
    Player* hero = obj->GetGameObject().GetComponent<Player>();
    for (const auto& [stat, value] : stats) SetStat(hero, stat, value);
    PlayerStateMachine* machine = hero->StateMachine();
    machine->ChangeState(machine->AttackState());
    physics::Physics::SyncTransform(obj->GetGameObject());
    return hero;
  }
  // A waiting enemy (Puffo) at a place, with a life that outlasts the test's hits.
  EnemyAI* Enemy(const engine::Vector3& at, int level = 30) {
    EnemyAI* enemy = SpawnEnemy("Enemy_Puffo", at, level);
    if (enemy) physics::Physics::SyncTransform(enemy->GetGameObject());
    return enemy;
  }
  static void MoveTo(EnemyAI* enemy, const engine::Vector3& at) {
    enemy->GetTransform().SetPosition(at);
    physics::Physics::SyncTransform(enemy->GetGameObject());
  }
  static int EnemyLife(EnemyAI* enemy) { return enemy->LifeController->EnemyCurrentLife(); }
  static int Lost(EnemyAI* enemy) { return enemy->LifeController->EnemyMaxLife() - EnemyLife(enemy); }
  template <class T>
  static T* Attack(Player* hero) {
    return hero->GetGameObject().GetComponent<T>();
  }
  template <class T>
  std::vector<T*> Live() const {
    std::vector<T*> found;
    for (net::NetworkObject* obj : Runner->SpawnedObjects())
      if (T* c = obj->GetGameObject().GetComponent<T>()) found.push_back(c);
    return found;
  }
  using enemytest::EnemyWorld::Life;
  static void Ticks(int n) { engine::Engine::StepFrames(n); }
};

}  // namespace attacktest
