/*
 * Registers a factory for each enemy and missile record of the content, under the record's own
 * name. Registration builds no object: the factory runs when an instance is wanted, creates the
 * root, adds its components and then fills their fields from the record. It looks the record up
 * again by name at that moment, so the data manager must still hold the content by then; without
 * it the instance is built with default values. An attack, state machine or aura name with no
 * matching branch is logged and left out, and the rest of the enemy is still built.
 */
#include "ai/enemy/EnemyTemplates.h"

#include <set>

#include "ai/enemy/BigCactusMissile.h"
#include "ai/enemy/BossAIStateMachine.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIAnimationController.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemyAISoundController.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemyAreaLifeLeechAttack.h"
#include "ai/enemy/EnemyAttackBlocker.h"
#include "ai/enemy/EnemyDefaultAreaAttack.h"
#include "ai/enemy/EnemyDefaultBulletProjectile.h"
#include "ai/enemy/EnemyDefaultMeleeAttack.h"
#include "ai/enemy/EnemyDefaultSlingshotAttack.h"
#include "ai/enemy/EnemyStateDisplayer.h"
#include "ai/enemy/HungryPlantMissile.h"
#include "ai/enemy/WormQueenEnemyAttack.h"
#include "ai/enemy/WormQueenMissile.h"
#include "common/GameDataManager.h"
#include "common/TemplateData.h"
#include "heroes/EnemyAIHealhBar.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Finds the design record by a linear scan on the prefab name; the first match wins when several
// records share it. Gives null without a data manager or a match, which the factory logs but still
// passes on to EnemyAI.
const SingleEnemyData* EnemyDataFor(const std::string& templateName) {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return nullptr;
  for (const SingleEnemyData& e : data->EnemiesData())
    if (e.EnemyPrefab == templateName) return &e;
  return nullptr;
}

const TemplateData* TemplateFor(const std::string& name) {
  GameDataManager* data = GameDataManager::Instance();
  return data ? data->Content().FindTemplate(name) : nullptr;
}

// The key, not the text, decides what counts as a repeat. Callers build it from the template name
// and a suffix such as "/attack" or "/machine", so one enemy can report several gaps, once each,
// however many instances are built.
void LogOnce(const std::string& key, const std::string& text) {
  static std::set<std::string> said;
  if (said.insert(key).second) engine::Debug::LogWarning("{0}", text);
}

// Adds at most one attack component, chosen by the record's "Attack" value. Numbers the record
// omits take the fallback given here, for example a _missileRange of 2. A new attack class needs
// its own branch, or its enemies are built without an attack.
void AddAttack(engine::GameObject* root, const TemplateData& t) {
  const std::string attack = t.GetString("Attack");
  if (attack == "EnemyDefaultMeleeAttack") {
    auto* a = root->AddComponent<EnemyDefaultMeleeAttack>();
    a->_enemyHitEffect = t.GetString("_enemyHitEffect");
  } else if (attack == "EnemyDefaultAreaAttack") {
    auto* a = root->AddComponent<EnemyDefaultAreaAttack>();
    a->_attackMissile = t.GetString("_attackMissile");
    a->_missileRange = t.GetFloat("_missileRange", 2);
  } else if (attack == "EnemyDefaultBulletProjectile") {
    auto* a = root->AddComponent<EnemyDefaultBulletProjectile>();
    a->_attackMissile = t.GetString("_attackMissile");
    a->_missileRange = t.GetFloat("_missileRange", 2);
    a->_attackAnimationDelay = t.GetFloat("_attackAnimationDelay", 0.5f);
  } else if (attack == "EnemyDefaultSlingshotAttack") {
    auto* a = root->AddComponent<EnemyDefaultSlingshotAttack>();
    a->_attackMissile = t.GetString("_attackMissile");
    a->_missileRange = t.GetFloat("_missileRange", 2);
  } else if (attack == "WormQueenEnemyAttack") {
    auto* a = root->AddComponent<WormQueenEnemyAttack>();
    a->_attackMissile = t.GetString("_attackMissile");
    a->_attackMissileBasic = t.GetString("_attackMissileBasic");
    a->_missileRange = t.GetFloat("_missileRange", 2);
  } else if (!attack.empty()) {
    // An empty value means the enemy has no attack by design, so it is not logged.
    LogOnce(t.Name + "/attack", t.Name + ": attack " + attack + " is not built yet; the enemy makes no attack");
  }
}

}  // namespace

// Registers one enemy's factory and its network entry.
void EnemyTemplates::RegisterEnemy(const TemplateData& authored) {
  const std::string name = authored.Name;
  // The name is captured by value because the factory can run long after the caller's record
  // reference has ended.
  engine::Templates::Register(name, [name](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    // Null when the record can no longer be found; the code below then builds an ordinary enemy on
    // the enemy layer, without attack, aura or blocker.
    const TemplateData* t = TemplateFor(name);
    // Allies stand with the heroes: enemies search, strike and shoot them on the hero layer.
    const bool ally = t && t->GetBool("IsAlly", false);
    root->SetLayer(ally ? physics::LayerMask::Player : physics::LayerMask::Enemy);
    const SingleEnemyData* data = EnemyDataFor(name);
    if (!data) engine::Debug::LogError("Enemy template {0}: no enemy design record names it", name);
    if (t && t->Has("Tag")) root->SetTag(t->GetString("Tag"));
    root->AddComponent<net::NetworkObject>();
    // Kinematic, so the enemy is moved by its own code and not by physics forces.
    root->AddComponent<physics::Rigidbody>()->SetIsKinematic(true);
    root->AddComponent<physics::SphereCollider>()->SetRadius(0.5f);
    auto* agent = root->AddComponent<nav::NavAgent>();
    agent->SetRadius(0.4f);
    agent->SetAvoidance(false);
    root->AddComponent<engine::AudioSource>();
    // Without a record the struct's own defaults stand. With one, a missing DestoryAfterDeath
    // counts as true, while a missing IsAlly or EndGameOnDeath counts as false.
    EnemyTemplateFlags flags;
    if (t) {
      flags.IsAlly = t->GetBool("IsAlly", false);
      flags.DestoryAfterDeath = t->GetBool("DestoryAfterDeath", true);
      flags.EndGameOnDeath = t->GetBool("EndGameOnDeath", false);
    }
    root->AddComponent<EnemyAI>(data, flags);
    // A record that names no state machine gets the ordinary one. An unknown name adds none, so
    // nothing here drives the enemy, though it still has its life, bar and animation components.
    const std::string machine = t ? t->GetString("StateMachine", "EnemyAIStateMachine") : "EnemyAIStateMachine";
    if (machine == "EnemyAIStateMachine")
      root->AddComponent<EnemyAIStateMachine>();
    else if (machine == "BossAIStateMachine")
      root->AddComponent<BossAIStateMachine>();
    else
      LogOnce(name + "/machine", name + ": state machine " + machine + " is not built yet; the enemy stands still");
    root->AddComponent<EnemyAIMovementController>();
    // The bar before the life controller, which finds it when spawned.
    EnemyAIHealhBar::Create(root->GetTransform());
    auto* life = root->AddComponent<EnemyAILifeController>();
    root->AddComponent<EnemyAIDebuffController>();
    root->AddComponent<EnemyAIAnimationController>();
    root->AddComponent<EnemyAISoundController>();
    // These fields are set after the components were added, so a component cannot use them in its
    // constructor; it has to wait for a later call such as Spawned.
    if (t) {
      life->_damageTakenText = t->GetString("_damageTakenText");
      life->_damageTakenEffect = t->GetString("_damageTakenEffect");
      AddAttack(root, *t);
      // After the life controller, so the aura sizes its steps from the life already set.
      if (t->Has("Aura")) {
        if (t->GetString("Aura") == "EnemyAreaLifeLeechAttack") {
          auto* aura = root->AddComponent<EnemyAreaLifeLeechAttack>();
          aura->_attackRange = t->GetFloat("_attackRange", 4);
          aura->_linkTemplate = t->GetString("_linkTemplate");
          aura->_isRageMode = t->GetBool("_isRageMode", false);
        } else {
          LogOnce(name + "/aura", name + ": aura " + t->GetString("Aura") + " is not built; the enemy has none");
        }
      }
      // Independent of the "Attack" value: a blocker can be added beside any attack, or without
      // one. Both times fall back to 0.
      if (t->GetBool("AttackBlocker", false)) {
        auto* blocker = root->AddComponent<EnemyAttackBlocker>();
        blocker->_attackTime = t->GetInt("_attackTime", 0);
        blocker->_idleTime = t->GetInt("_idleTime", 0);
        blocker->_isOnAttackState = t->GetBool("_isOnAttackState", false);
      }
    }
    // The animator sits on this child and not on the root, unlike the worm below, so code that
    // wants an enemy's animator must look among the children.
    engine::GameObject* model = engine::GameObject::Create("Model", &root->GetTransform());
    model->AddComponent<engine::Animator>();
    engine::GameObject* display = engine::GameObject::Create("StateDisplayer", &root->GetTransform());
    engine::GameObject* marker = engine::GameObject::Create("AttackMarker", &display->GetTransform());
    // Hidden from the start, so a new enemy shows no attack marker until PlayerInAttackState(true)
    // is called.
    marker->SetActive(false);
    auto* displayer = display->AddComponent<EnemyStateDisplayer>();
    // The displayer raises the very object it is attached to. The marker is a child of that object
    // and so moves up with it.
    displayer->_stateDisplayerGO = display;
    displayer->_attackStateDisplayer = marker;
    return root;
  });
  // The network table gets the same name as the engine template; the two entries must match for a
  // networked spawn to find this factory.
  net::NetworkPrefabTable::Register(name);
}

// Registers one missile's factory. The kind is captured beside the name because it picks the
// component even when the record is no longer found; the component then keeps its own field
// defaults.
void EnemyTemplates::RegisterMissile(const TemplateData& authored) {
  const std::string name = authored.Name;
  const std::string kind = authored.Kind;
  engine::Templates::Register(name, [name, kind](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<net::NetworkObject>();
    const TemplateData* t = TemplateFor(name);
    if (kind == "BigCactusMissile") {
      auto* m = root->AddComponent<BigCactusMissile>();
      if (t) {
        m->_enemyDamage = t->GetInt("_enemyDamage", 10);
        m->_missileSpeed = t->GetFloat("_missileSpeed", 7.5f);
        m->_missileTargetDetectionRange = t->GetFloat("_missileTargetDetectionRange", 0.25f);
        m->_lifeTime = t->GetFloat("_lifeTime", 1.0f);
      }
    } else if (kind == "WormQueenMissile") {
      // The worm can be hit, so unlike the other two kinds it gets a layer, a collider and a
      // health bar. The bar is created before the missile component, whose Spawned searches the
      // children for it.
      root->SetLayer(physics::LayerMask::Enemy);
      root->AddComponent<physics::SphereCollider>()->SetRadius(0.4f);
      root->AddComponent<engine::Animator>();
      EnemyAIHealhBar::Create(root->GetTransform(), 60);
      auto* w = root->AddComponent<WormQueenMissile>();
      if (t) {
        w->_range = t->GetFloat("_range", 2.5f);
        w->_health = t->GetInt("_health", 20);
        w->_speed = t->GetFloat("_speed", 1);
        w->_lifeTime = t->GetFloat("_lifeTime", 5);
        w->_ownerLayer = t->GetString("_ownerLayer", "Enemy");
        w->_attackMissile = t->GetString("_attackMissile");
        w->_damageTakenText = t->GetString("_damageTakenText");
      }
    } else {
      // Whatever is not one of the two kinds above becomes a HungryPlantMissile. RegisterAll
      // filters the kinds beforehand; a direct caller has to pass a fitting one.
      auto* m = root->AddComponent<HungryPlantMissile>();
      if (t) {
        m->_enemyAttackWeaponRange = t->GetFloat("_enemyAttackWeaponRange", 0.5f);
        m->_enemyDamage = t->GetInt("_enemyDamage", 10);
        m->_flightTime = t->GetFloat("_flightTime", 1.0f);
        m->_attackExplosionEffect = t->GetString("_attackExplosionEffect");
        m->_attackMarker = t->GetString("_attackMarker");
      }
    }
    return root;
  });
  net::NetworkPrefabTable::Register(name);
}

// Returns 0 when there is no data manager, so the content must be loaded before this is called.
int EnemyTemplates::RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  int count = 0;
  for (const TemplateData& t : data->Content().Templates) {
    if (t.Kind == "Enemy") {
      RegisterEnemy(t);
      ++count;
    } else if (t.Kind == "BigCactusMissile" || t.Kind == "HungryPlantMissile" || t.Kind == "WormQueenMissile") {
      // A new missile kind needs both an entry in this condition and a branch in RegisterMissile;
      // with the entry alone it would be built as a HungryPlantMissile.
      RegisterMissile(t);
      ++count;
    }
  }
  // Counts registrations, not distinct names: two records with the same name add 2.
  return count;
}
