/*
 * Turns content data into attack objects in two ways. Controllers and the attack-ended hook are
 * registered by name with HeroTemplates, as builders that add a component to a hero and fill it
 * from the template passed in. Weapons go through WeaponKinds: RegisterAll matches each content
 * template's Kind to a builder and registers a factory under the template's own Name. The
 * factories run later, when an object is made, so they work on copied values. GameDataManager must
 * exist before RegisterAll is called, or no weapon is registered.
 */
#include "heroes/attacks/HeroAttackTemplates.h"

#include <functional>
#include <map>
#include <string>

#include "common/GameDataManager.h"
#include "common/TemplateData.h"
#include "heroes/HeroTemplates.h"
#include "heroes/NetworkObjectSelfDestroy.h"
#include "heroes/attacks/Axe.h"
#include "heroes/attacks/BarbarianAttackController.h"
#include "heroes/attacks/BarbarianAttackEnded.h"
#include "heroes/attacks/BlackWidowAttackController.h"
#include "heroes/attacks/BlackWidowWeaponArea.h"
#include "heroes/attacks/DefaultRangeAttackContoller.h"
#include "heroes/attacks/DragonKnightAttackController.h"
#include "heroes/attacks/FireBall.h"
#include "heroes/attacks/GorgonAttackController.h"
#include "heroes/attacks/MeleeAttackWeapon.h"
#include "heroes/attacks/PoisonAreaController.h"
#include "heroes/attacks/PoisonArrow.h"
#include "heroes/attacks/RichocetArrow.h"
#include "heroes/attacks/ShamanAttackController.h"
#include "heroes/attacks/ShamanPoisonArea.h"
#include "heroes/attacks/SignatureAttackTemplates.h"
#include "heroes/attacks/SniperArrow.h"
#include "heroes/attacks/YagamiAttackController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"

namespace {
using WeaponBuilder = std::function<void(engine::GameObject&, const TemplateData&)>;

// Shared by the three arrow kinds, so a changed fallback here changes all of them. The second
// argument of a getter is the value used when the template leaves the key out.
void ArrowValues(ArrowMissile& arrow, const TemplateData& t) {
  arrow._missileSpeed = t.GetFloat("_missileSpeed", 15);
  arrow._lifeTime = t.GetFloat("_lifeTime", 3);
  arrow._missilePlayerDetectionRange = t.GetFloat("_missilePlayerDetectionRange", 0.5f);
  arrow._jumpSearchRange = t.GetFloat("_jumpSearchRange", 3);
  arrow._attackExplosionEffect = t.GetString("_attackExplosionEffect");
}

// Every area and spent weapon leaves by its own timed despawn, or the pools would only grow.
void AddTimedDespawn(engine::GameObject& root, const TemplateData& t, float fallbackSeconds) {
  // A template's selfDestroyTime overrides the caller's fallback, which differs by kind, from 1 s
  // for MeleeAttackWeapon up to 4 s for BlackWidowWeaponArea.
  root.AddComponent<NetworkObjectSelfDestroy>()->selfDestroyTime = t.GetFloat("selfDestroyTime", fallbackSeconds);
}

const std::map<std::string, WeaponBuilder>& WeaponKinds() {
  // Built on the first call and kept for the rest of the run, so iterators into it stay valid.
  // Keys must match the Kind text in the content exactly, since RegisterAll skips a kind it does
  // not find here without a message.
  static const std::map<std::string, WeaponBuilder> kinds = {
      {"RichocetArrow",
       [](engine::GameObject& root, const TemplateData& t) { ArrowValues(*root.AddComponent<RichocetArrow>(), t); }},
      {"SniperArrow",
       [](engine::GameObject& root, const TemplateData& t) { ArrowValues(*root.AddComponent<SniperArrow>(), t); }},
      {"PoisonArrow",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* arrow = root.AddComponent<PoisonArrow>();
         ArrowValues(*arrow, t);
         arrow->_CloudEffect = t.GetString("_CloudEffect");
       }},
      {"PoisonAreaController",
       [](engine::GameObject& root, const TemplateData& t) {
         // The object's life and _poisonLifeTimer are separate values, 3 and 1 by default, and a
         // template can set either alone.
         AddTimedDespawn(root, t, 3);
         root.AddComponent<PoisonAreaController>()->_poisonLifeTimer = t.GetFloat("_poisonLifeTimer", 1);
       }},
      {"FireBall",
       [](engine::GameObject& root, const TemplateData& t) {
         auto* ball = root.AddComponent<FireBall>();
         ball->_missileSpeed = t.GetFloat("_missileSpeed", 15);
         ball->_lifeTime = t.GetFloat("_lifeTime", 3);
         ball->_missilePlayerDetectionRange = t.GetFloat("_missilePlayerDetectionRange", 0.5f);
         // The keys are the same five as in ArrowValues, but the jump search falls back to 2 here
         // instead of 3.
         ball->_jumpSearchRange = t.GetFloat("_jumpSearchRange", 2);
         ball->_attackExplosionEffect = t.GetString("_attackExplosionEffect");
       }},
      {"Axe",
       [](engine::GameObject& root, const TemplateData& t) {
         // The child is made before the component, so it is already there when Axe is added.
         engine::GameObject::Create("Model", &root.GetTransform());
         auto* axe = root.AddComponent<Axe>();
         axe->_axeSpeed = t.GetFloat("_axeSpeed", 5);
         axe->_radius = t.GetFloat("_radius", 0.2f);
         axe->_lifeTime = t.GetFloat("_lifeTime", 3);
         axe->_spinSeconds = t.GetFloat("_spinSeconds", 0.5f);
       }},
      {"MeleeAttackWeapon",
       [](engine::GameObject& root, const TemplateData& t) {
         AddTimedDespawn(root, t, 1);
         auto* weapon = root.AddComponent<MeleeAttackWeapon>();
         weapon->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
         weapon->_attackWeaponHeight = t.GetFloat("_attackWeaponHeight", 0.3f);
         weapon->_attackEffect = t.GetString("_attackEffect");
       }},
      {"BlackWidowWeaponArea",
       [](engine::GameObject& root, const TemplateData& t) {
         AddTimedDespawn(root, t, 4);
         root.AddComponent<BlackWidowWeaponArea>()->_webLifeTimer = t.GetFloat("_webLifeTimer", 1);
       }},
      {"ShamanPoisonArea",
       [](engine::GameObject& root, const TemplateData& t) {
         AddTimedDespawn(root, t, 2);
         // The child starts inactive, so the cloud stays hidden until something activates it.
         engine::GameObject::Create("ToxicCloud", &root.GetTransform())->SetActive(false);
         auto* area = root.AddComponent<ShamanPoisonArea>();
         area->_heighttoxicCloud = t.GetFloat("_heighttoxicCloud", 0.05f);
         area->SetAttackRange(t.GetFloat("_posionAttackRange", 0.5f));
       }},
  };
  return kinds;
}

void RegisterControllers() {
  // The string is the name a hero template must give to get this controller, so renaming it here
  // cuts off the content that uses it.
  HeroTemplates::RegisterAttackComponent("DefaultRangeAttackContoller",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<DefaultRangeAttackContoller>();
                                           attack->AttackMissile = t.GetString("AttackMissile");
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                           attack->_weapponYaxisAngle = t.GetInt("_weapponYaxisAngle", 36);
                                         });
  HeroTemplates::RegisterAttackComponent("BarbarianAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<BarbarianAttackController>();
                                           attack->_attackEffect = t.GetString("_attackEffect");
                                           attack->_attackCount = t.GetInt("_attackCount", 2);
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                         });
  HeroTemplates::RegisterAttackComponent("BlackWidowAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<BlackWidowAttackController>();
                                           attack->AttackMissile = t.GetString("AttackMissile");
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                         });
  HeroTemplates::RegisterAttackComponent("ShamanAttackController", [](engine::GameObject& hero, const TemplateData& t) {
    auto* attack = hero.AddComponent<ShamanAttackController>();
    attack->AttackMissile = t.GetString("AttackMissile");
    // The fallback is 0.3 s here, where the other controllers in this function use 0.2 s.
    attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.3f);
  });
  HeroTemplates::RegisterAttackComponent("GorgonAttackController", [](engine::GameObject& hero, const TemplateData& t) {
    auto* attack = hero.AddComponent<GorgonAttackController>();
    attack->MeleeWeapon = t.GetString("MeleeWeapon");
    attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
  });
  HeroTemplates::RegisterAttackComponent("DragonKnightAttackController",
                                         [](engine::GameObject& hero, const TemplateData& t) {
                                           auto* attack = hero.AddComponent<DragonKnightAttackController>();
                                           attack->_attackEffect = t.GetString("_attackEffect");
                                           attack->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
                                         });
  HeroTemplates::RegisterAttackComponent("YagamiAttackController", [](engine::GameObject& hero, const TemplateData& t) {
    engine::Transform& root = hero.GetTransform();
    // The position is local, so the point stays 1 up and 0.4 ahead of the hero as it turns.
    engine::GameObject::Create("BeamStart", &root)->GetTransform().SetLocalPosition({0, 1, 0.4f});
    engine::GameObject::Create("BeamBegin", &root)->SetActive(false);
    engine::GameObject::Create("BeamEnd", &root)->SetActive(false);
    // Unlike the two objects above, this one stays active and only its renderer is off, so no line
    // is drawn until the renderer is enabled.
    engine::GameObject::Create("Beam", &root)->AddComponent<engine::LineRenderer>()->SetEnabled(false);
    hero.AddComponent<YagamiAttackController>()->_attackDelayTime = t.GetFloat("_attackDelayTime", 0.2f);
  });
  // The hook goes through the same registry as the controllers, but reads nothing from the
  // template.
  HeroTemplates::RegisterAttackComponent("BarbarianAttackEnded", [](engine::GameObject& hero, const TemplateData&) {
    hero.AddComponent<BarbarianAttackEnded>();
  });
}
}  // namespace

int HeroAttackTemplates::RegisterAll() {
  // This comes before the data check, so the controller builders are installed even when there is
  // no GameDataManager and the answer is 0.
  RegisterControllers();
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  // The orbiting, charging, bone, hat, hook, chakram, summon and turret attacks.
  int count = SignatureAttackTemplates::RegisterAll();
  for (const TemplateData& authored : data->Content().Templates) {
    auto kind = WeaponKinds().find(authored.Kind);
    // A template whose kind has no builder here is passed over and not counted.
    if (kind == WeaponKinds().end()) continue;
    // The factory outlives this loop, so it captures its own copies of the template and the
    // builder; a captured reference would depend on the content staying in place.
    const TemplateData t = authored;
    const WeaponBuilder build = kind->second;
    engine::Templates::Register(t.Name, [t, build](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create(t.Name, parent);
      // The NetworkObject goes on before the weapon's own components, so it is already there when
      // build adds them.
      root->AddComponent<net::NetworkObject>();
      build(*root, t);
      return root;
    });
    // Both registrations must use the same name: the one above can build the object, and this one
    // enters it in the table of networked prefabs.
    net::NetworkPrefabTable::Register(t.Name);
    ++count;
  }
  return count;
}
