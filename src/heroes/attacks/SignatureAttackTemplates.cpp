/*
 * Turns authored template data into hero attack components and spawnable weapon objects.
 * RegisterAll hands HeroTemplates a builder for each attack controller, then walks the loaded
 * templates and registers a factory under the name of each one whose Kind has a builder. No weapon
 * is built at that moment: a factory, when called, creates the root, adds its network object and
 * lets the builder attach and fill the components. Controllers and weapons refer to one another by
 * template name, so renaming a template means changing the fields that name it.
 */
#include "heroes/attacks/SignatureAttackTemplates.h"

#include <functional>
#include <map>
#include <string>

#include "common/GameDataManager.h"
#include "common/TemplateData.h"
#include "heroes/HeroTemplates.h"
#include "heroes/attacks/BasicTurret.h"
#include "heroes/attacks/BasicTurretMissile.h"
#include "heroes/attacks/BlitzAttackController.h"
#include "heroes/attacks/CaptainHookAttackController.h"
#include "heroes/attacks/CaptainHookSpecialShot.h"
#include "heroes/attacks/CavemanAttackController.h"
#include "heroes/attacks/CavemanBone.h"
#include "heroes/attacks/CavemanWeapon.h"
#include "heroes/attacks/ChakramWeapon.h"
#include "heroes/attacks/GentlemanAttackController.h"
#include "heroes/attacks/HatShot.h"
#include "heroes/attacks/HookShot.h"
#include "heroes/attacks/LifeStealerAttackController.h"
#include "heroes/attacks/MigmarAttackController.h"
#include "heroes/attacks/NecroAttackEnded.h"
#include "heroes/attacks/NecromancerSummonController.h"
#include "heroes/attacks/NoirsanAttackController.h"
#include "heroes/attacks/SkullMasterAttackController.h"
#include "heroes/attacks/SkullMasterMissile.h"
#include "heroes/attacks/SkullMasterMissileGroup.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"

namespace {
using Builder = std::function<void(engine::GameObject&, const TemplateData&)>;

// Reads a three-number array such as [0.5, 20, 0.5]. A missing field, a wrong length or an entry
// that is not a number gives the whole fallback, so [1, 2] never mixes authored axes with default
// ones.
engine::Vector3 VectorValue(const TemplateData& t, const char* field, const engine::Vector3& fallback) {
  if (!t.Has(field)) return fallback;
  const engine::Json& v = t.Values[field];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) return fallback;
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Builds a summon from an agent, a controller, two particle children and one child per model. The
// agent goes on the root first, so it is already there when the controller is added. The models
// come last, so content without a model list still yields a summon with its speed, times and
// effects set.
void BuildSummon(engine::GameObject& root, const TemplateData& t) {
  auto* agent = root.AddComponent<nav::NavAgent>();
  agent->SetMaxSpeed(t.GetFloat("_agentSpeed", 3.6f));
  agent->SetRadius(0.3f);
  agent->SetCanMove(false);
  auto* summon = root.AddComponent<NecromancerSummonController>();
  summon->_destroyTime = t.GetFloat("_destroyTime", 5);
  summon->_distanceTargetPosition = t.GetFloat("_distanceTargetPosition", 1.5f);
  summon->_deadEffect = t.GetString("_deadEffect", "SummonDeadEffect");
  engine::GameObject* circle = engine::GameObject::Create("Circle", &root.GetTransform());
  summon->Circle = circle->AddComponent<engine::ParticleSystem>();
  engine::GameObject* glow = engine::GameObject::Create("Glow", &root.GetTransform());
  summon->Glow = glow->AddComponent<engine::ParticleSystem>();
  if (!t.Has("NecromancerSummonStructs") || !t.Values["NecromancerSummonStructs"].is_array()) return;
  int index = 0;
  for (const engine::Json& entry : t.Values["NecromancerSummonStructs"]) {
    SummonInfo info;
    // The child's number equals the entry's place in NecromancerSummonStructs: the first is
    // Summon0, the second Summon1.
    engine::GameObject* model = engine::GameObject::Create("Summon" + std::to_string(index++), &root.GetTransform());
    model->SetActive(false);
    info.SummonObject = model;
    info.SummonAnimator = model->AddComponent<engine::Animator>();
    // An entry that is not an object keeps SummonInfo's defaults but is still added below;
    // dropping it would shift the index of every later model.
    if (entry.is_object()) {
      info.Damage = entry.value("Damage", 0);
      info.SummonLife = entry.value("SummonLife", 0);
      info.AttackSpeed = entry.value("AttackSpeed", 0.7f);
    }
    summon->NecromancerSummonStructs.push_back(info);
  }
}

// Fills the fields HookShot and ChakramWeapon share through ArrowMissile. The parameter is a base
// reference, so another kind can use it only if it derives from ArrowMissile, and a default
// changed here changes both kinds.
void ProjectileValues(ArrowMissile& shot, const TemplateData& t) {
  shot._missileSpeed = t.GetFloat("_missileSpeed", 15);
  shot._lifeTime = t.GetFloat("_lifeTime", 3);
  shot._missilePlayerDetectionRange = t.GetFloat("_missilePlayerDetectionRange", 0.5f);
  shot._jumpSearchRange = t.GetFloat("_jumpSearchRange", 3);
  shot._attackExplosionEffect = t.GetString("_attackExplosionEffect");
}

// Registers the builders by controller name; template values are read when a builder runs, not
// here. They are assigned after AddComponent, so a component's constructor still sees its own
// member defaults and not the authored values.
void RegisterControllers() {
  HeroTemplates::RegisterAttackComponent("SkullMasterAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<SkullMasterAttackController>();
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 1);
                                           // The default starts a chain of names: a
                                           // SkullMasterMissileGroup in turn names
                                           // SkullMasterMissile through its own _skullMissile
                                           // default.
                                           attack->_skullGroup = t.GetString("_skullGroup", "SkullMasterMissileGroup");
                                         });
  HeroTemplates::RegisterAttackComponent("BlitzAttackController", [](engine::GameObject& hero, const TemplateData& t) {
    auto* attack = hero.AddComponent<BlitzAttackController>();
    attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.25f);
    attack->_rushCount = t.GetFloat("_rushCount", 1);
    attack->_fullTime = t.GetFloat("_fullTime", 5);
    attack->_attackCount = t.GetInt("_attackCount", 1);
  });
  HeroTemplates::RegisterAttackComponent("MigmarAttackController", [](engine::GameObject& hero, const TemplateData& t) {
    auto* attack = hero.AddComponent<MigmarAttackController>();
    attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.25f);
    attack->_countFinishValue = t.GetFloat("_countFinishValue", 5);
  });
  HeroTemplates::RegisterAttackComponent(
      "CaptainHookAttackController", [](engine::GameObject& hero, const TemplateData& t) {
        auto* attack = hero.AddComponent<CaptainHookAttackController>();
        attack->AttackMissile = t.GetString("AttackMissile", "HookShot");
        attack->SpecialAttackMissile = t.GetString("SpecialAttackMissile", "CaptainHookSpecialShot");
        attack->FireEffect = t.GetString("FireEffect");
        attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
        attack->_weapponYaxisAngle = t.GetInt("_weapponYaxisAngle", 36);
        attack->_specialAttackBatteryReq = t.GetInt("_specialAttackBatteryReq", 3);
        attack->_specialAttackCount = t.GetInt("_specialAttackCount", 1);
      });
  HeroTemplates::RegisterAttackComponent("CavemanAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<CavemanAttackController>();
                                           attack->MeleeWeapon = t.GetString("MeleeWeapon", "CavemanWeapon");
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                         });
  HeroTemplates::RegisterAttackComponent("GentlemanAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<GentlemanAttackController>();
                                           attack->AttackMissile = t.GetString("AttackMissile", "HatShot");
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                           attack->_weapponYaxisAngle = t.GetInt("_weapponYaxisAngle", 36);
                                         });
  HeroTemplates::RegisterAttackComponent(
      "LifeStealerAttackController", [](engine::GameObject& hero, const TemplateData& t) {
        hero.AddComponent<LifeStealerAttackController>()->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
      });
  HeroTemplates::RegisterAttackComponent("NoirsanAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<NoirsanAttackController>();
                                           attack->AttackMissile = t.GetString("AttackMissile", "ChakramWeapon");
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                           attack->_weapponYaxisAngle = t.GetInt("_weapponYaxisAngle", 36);
                                         });
  HeroTemplates::RegisterAttackComponent("NecroAttackEnded", [](engine::GameObject& hero, const TemplateData& t) {
    auto* hook = hero.AddComponent<NecroAttackEnded>();
    // Unlike the missile names above, this default is not a key of Kinds(): the builder of a
    // summon is keyed NecromancerSummonController, and the object is registered under whatever
    // Name its template carries.
    hook->_summonAttacker = t.GetString("_summonAttacker", "NecromancerSummon");
    hook->SetMaxSummonCount(t.GetInt("_maxSummonCount", 4));
  });
}

// Maps a template's Kind to the function that fills its root object. The map is built once, on the
// first call, and later calls return the same one; RegisterAll depends on this, as it compares an
// iterator from one call with end() from another. A new kind needs a row here, or its templates
// are passed over.
const std::map<std::string, Builder>& Kinds() {
  static const std::map<std::string, Builder> kinds = {
      {"SkullMasterMissileGroup",
       [](engine::GameObject& root, const TemplateData& t) {
         root.AddComponent<SkullMasterMissileGroup>()->_skullMissile =
             t.GetString("_skullMissile", "SkullMasterMissile");
       }},
      {"SkullMasterMissile",
       [](engine::GameObject& root, const TemplateData& t) {
         // As half extents, the default spans 1 by 40 by 1 units.
         root.AddComponent<SkullMasterMissile>()->_hitHalfExtents = VectorValue(t, "_hitHalfExtents", {0.5f, 20, 0.5f});
       }},
      {"CavemanWeapon",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* weapon = root.AddComponent<CavemanWeapon>();
         weapon->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
         weapon->_boneSpacing = t.GetFloat("_boneSpacing", 0.4f);
         // The authored key is _boneTemplate although the member is _boneTooth; content that used
         // the member's name would leave the default in place.
         weapon->_boneTooth = t.GetString("_boneTemplate", "CavemanBone");
       }},
      {"CavemanBone",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* bone = root.AddComponent<CavemanBone>();
         bone->_boneHitRadius = t.GetFloat("_boneHitRadius", 0.45f);
         bone->_boneDamageMultiplier = t.GetFloat("_boneDamageMultiplier", 1);
       }},
      {"HatShot",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* hat = root.AddComponent<HatShot>();
         // Set here and not through ProjectileValues, whose default speed of 15 would make a hat
         // without an authored speed five times as fast.
         hat->_missileSpeed = t.GetFloat("_missileSpeed", 3);
         hat->_missilePlayerDetectionRange = t.GetFloat("_missilePlayerDetectionRange", 0.5f);
         hat->_hatLoopTime = t.GetFloat("_hatLoopTime", 0.2f);
         hat->_lifeTime = t.GetFloat("_lifeTime", 3);
         hat->_attackExplosionEffect = t.GetString("_attackExplosionEffect");
       }},
      {"NecromancerSummonController", BuildSummon},
      {"HookShot",
       [](engine::GameObject& root, const TemplateData& t) { ProjectileValues(*root.AddComponent<HookShot>(), t); }},
      {"ChakramWeapon", [](engine::GameObject& root,
                           const TemplateData& t) { ProjectileValues(*root.AddComponent<ChakramWeapon>(), t); }},
      {"CaptainHookSpecialShot",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* shot = root.AddComponent<CaptainHookSpecialShot>();
         shot->_missileSpeed = t.GetFloat("_missileSpeed", 15);
         shot->_lifeTime = t.GetFloat("_lifeTime", 3);
         shot->_explosionRadius = t.GetFloat("_explosionRadius", 0.75f);
         shot->_explosionEffectRadius = t.GetFloat("_explosionEffectRadius", 1);
         // Two authored keys differ from their members here: _hookSearchRange fills
         // _missilePlayerDetectionRange and _maxHooks fills _maxBullet. The default range of 4 is
         // eight times the 0.5 the other projectiles start from.
         shot->_missilePlayerDetectionRange = t.GetFloat("_hookSearchRange", 4);
         shot->_maxBullet = t.GetInt("_maxHooks", 4);
         shot->_hookShot = t.GetString("_hookShot", "HookShot");
         shot->_attackExplosionEffect = t.GetString("_attackExplosionEffect");
       }},
      {"BasicTurret",
       [](engine::GameObject& root, const TemplateData& t) {
         // Both children are made before the turret so that their transforms can be handed to it
         // below; the muzzle sits half a unit up and half a unit along z from the root.
         engine::GameObject* range = engine::GameObject::Create("RangeVisual", &root.GetTransform());
         engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", &root.GetTransform());
         muzzle->GetTransform().SetLocalPosition({0, 0.5f, 0.5f});
         auto* turret = root.AddComponent<BasicTurret>();
         turret->_turretRange = t.GetFloat("_turretRange", 4);
         turret->_attackInterval = t.GetFloat("_attackInterval", 1);
         turret->_attackMissile = t.GetString("_attackMissile", "BasicTurretMissile");
         turret->_rangeVisual = &range->GetTransform();
         turret->_missilePos = &muzzle->GetTransform();
       }},
      {"BasicTurretMissile",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* missile = root.AddComponent<BasicTurretMissile>();
         missile->_damage = t.GetInt("_damage", 10);
         missile->_missilePlayerDetectionRange = t.GetFloat("_missilePlayerDetectionRange", 0.5f);
         missile->_missileSpeed = t.GetFloat("_missileSpeed", 15);
         missile->_lifeTime = t.GetFloat("_lifeTime", 3);
         missile->_attackExplosionEffect = t.GetString("_attackExplosionEffect");
       }},
  };
  return kinds;
}
}  // namespace

// Returns how many weapon templates were registered; controllers do not count. The content must be
// loaded before the call, since it is walked once and templates added later are not picked up.
// With five authored templates, one of them of an unlisted kind, the result is 4.
int SignatureAttackTemplates::RegisterAll() {
  // Runs before the data check, so the hero controllers are registered even when there is no
  // GameDataManager and the result is 0.
  RegisterControllers();
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  int count = 0;
  for (const TemplateData& authored : data->Content().Templates) {
    auto kind = Kinds().find(authored.Kind);
    if (kind == Kinds().end()) continue;
    // The factory outlives this loop, so it captures copies of the template and the builder;
    // holding a reference would tie it to the content's storage. Later changes to the content
    // therefore do not reach it.
    const TemplateData t = authored;
    const Builder build = kind->second;
    engine::Templates::Register(t.Name, [t, build](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create(t.Name, parent);
      // Added before the builder runs, so each kind has its network object by the time its own
      // components are attached.
      root->AddComponent<net::NetworkObject>();
      build(*root, t);
      return root;
    });
    net::NetworkPrefabTable::Register(t.Name);
    ++count;
  }
  return count;
}
