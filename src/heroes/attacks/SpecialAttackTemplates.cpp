/*
 * Turns content records into templates that can be spawned by name. RegisterAll looks up each
 * record's kind in the table from Kinds and registers a factory that holds a copy of the record
 * and its builder. The game objects are made only when such a factory is run: it creates the root,
 * adds the network object and lets the builder attach and fill the kind's components. Most fields
 * fall back to a default written beside them when the record lacks them.
 */
#include "heroes/attacks/SpecialAttackTemplates.h"

#include <functional>
#include <map>
#include <string>

#include "common/GameDataManager.h"
#include "common/TemplateData.h"
#include "heroes/attacks/BasicTurret.h"
#include "heroes/attacks/BasicTurretMissile.h"
#include "heroes/attacks/CavemanBone.h"
#include "heroes/attacks/CavemanWeapon.h"
#include "heroes/attacks/HatShot.h"
#include "heroes/attacks/NecromancerSummonController.h"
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

// Takes the field only as an array of exactly three numbers. Anything else, such as [0.5, 20],
// yields the whole fallback; components are not mixed between the two.
engine::Vector3 VectorValue(const TemplateData& t, const char* field, const engine::Vector3& fallback) {
  if (!t.Has(field)) return fallback;
  const engine::Json& v = t.Values[field];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) return fallback;
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void BuildSummon(engine::GameObject& root, const TemplateData& t) {
  auto* agent = root.AddComponent<nav::NavAgent>();
  agent->SetMaxSpeed(t.GetFloat("_agentSpeed", 3.6f));
  agent->SetRadius(0.3f);
  // The summon is built standing still, so its agent does not move until movement is switched on.
  agent->SetCanMove(false);
  auto* summon = root.AddComponent<NecromancerSummonController>();
  summon->_destroyTime = t.GetFloat("_destroyTime", 5);
  summon->_distanceTargetPosition = t.GetFloat("_distanceTargetPosition", 1.5f);
  summon->_deadEffect = t.GetString("_deadEffect", "SummonDeadEffect");
  engine::GameObject* circle = engine::GameObject::Create("Circle", &root.GetTransform());
  summon->Circle = circle->AddComponent<engine::ParticleSystem>();
  engine::GameObject* glow = engine::GameObject::Create("Glow", &root.GetTransform());
  summon->Glow = glow->AddComponent<engine::ParticleSystem>();
  // Without a list of summon entries the object is still usable as a template, but it ends up with
  // no models.
  if (!t.Has("NecromancerSummonStructs") || !t.Values["NecromancerSummonStructs"].is_array()) return;
  int index = 0;
  for (const engine::Json& entry : t.Values["NecromancerSummonStructs"]) {
    SummonInfo info;
    engine::GameObject* model = engine::GameObject::Create("Summon" + std::to_string(index++), &root.GetTransform());
    // Each model starts hidden, so a freshly built summon shows none of them until one is switched
    // on.
    model->SetActive(false);
    info.SummonObject = model;
    info.SummonAnimator = model->AddComponent<engine::Animator>();
    // An entry that is not an object still gets its model and its place in the list, with the
    // default numbers of SummonInfo. This keeps list positions and the names Summon0, Summon1 and
    // so on in line with the content.
    if (entry.is_object()) {
      info.Damage = entry.value("Damage", 0);
      info.SummonLife = entry.value("SummonLife", 0);
      info.AttackSpeed = entry.value("AttackSpeed", 0.7f);
    }
    summon->NecromancerSummonStructs.push_back(info);
  }
}

const std::map<std::string, Builder>& Kinds() {
  // Built once, on the first call, and shared afterwards. The keys must match a record's Kind
  // exactly; a new kind needs an entry here to be registered at all.
  static const std::map<std::string, Builder> kinds = {
      {"SkullMasterMissileGroup",
       [](engine::GameObject& root, const TemplateData& t) {
         root.AddComponent<SkullMasterMissileGroup>()->_skullMissile =
             t.GetString("_skullMissile", "SkullMasterMissile");
       }},
      {"SkullMasterMissile",
       [](engine::GameObject& root, const TemplateData& t) {
         root.AddComponent<SkullMasterMissile>()->_hitHalfExtents = VectorValue(t, "_hitHalfExtents", {0.5f, 20, 0.5f});
       }},
      {"CavemanWeapon",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* weapon = root.AddComponent<CavemanWeapon>();
         weapon->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
         weapon->_boneSpacing = t.GetFloat("_boneSpacing", 0.4f);
         // The content field is called _boneTemplate while the member is _boneTooth, so a search
         // for one name does not find the other.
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
         hat->_missileSpeed = t.GetFloat("_missileSpeed", 3);
         hat->_missilePlayerDetectionRange = t.GetFloat("_missilePlayerDetectionRange", 0.5f);
         hat->_hatLoopTime = t.GetFloat("_hatLoopTime", 0.2f);
         hat->_lifeTime = t.GetFloat("_lifeTime", 3);
         hat->_attackExplosionEffect = t.GetString("_attackExplosionEffect");
       }},
      {"NecromancerSummonController", BuildSummon},
      {"BasicTurret",
       [](engine::GameObject& root, const TemplateData& t) {
         engine::GameObject* range = engine::GameObject::Create("RangeVisual", &root.GetTransform());
         engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", &root.GetTransform());
         // Puts the muzzle half a unit above the turret's origin and half a unit in front of it.
         muzzle->GetTransform().SetLocalPosition({0, 0.5f, 0.5f});
         auto* turret = root.AddComponent<BasicTurret>();
         turret->_turretRange = t.GetFloat("_turretRange", 4);
         turret->_attackInterval = t.GetFloat("_attackInterval", 1);
         turret->_attackMissile = t.GetString("_attackMissile", "BasicTurretMissile");
         // The turret keeps pointers to the transforms of its two children, which is why both are
         // created before these lines.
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

int SpecialAttackTemplates::RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  int count = 0;
  for (const TemplateData& authored : data->Content().Templates) {
    auto kind = Kinds().find(authored.Kind);
    // Records of other kinds are passed over and not counted.
    if (kind == Kinds().end()) continue;
    // The record and builder are copied because the factory runs long after this loop; it must not
    // depend on the loop's reference into the content.
    const TemplateData t = authored;
    const Builder build = kind->second;
    engine::Templates::Register(t.Name, [t, build](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create(t.Name, parent);
      root->AddComponent<net::NetworkObject>();
      build(*root, t);
      return root;
    });
    // The same name goes into the network prefab table, since these objects are spawned through
    // the network runner by name, as the rings and skulls are.
    net::NetworkPrefabTable::Register(t.Name);
    ++count;
  }
  return count;
}
