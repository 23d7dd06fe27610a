/*
 * Turns content templates into factories that build pickups, effects and floating texts on demand.
 * RegisterAll sorts the templates by kind and passes each to its Register method, which stores a
 * factory under the template's name and enters the same name in the network prefab table. The
 * objects are built only when a factory runs, so the factories carry their own copy of the
 * template.
 */
#include "heroes/WorldObjectTemplates.h"

#include <set>

#include "common/GameDataManager.h"
#include "common/TemplateData.h"
#include "heroes/CollectableBooster.h"
#include "heroes/EnemyDamageTakenText.h"
#include "heroes/LevelupEffect.h"
#include "heroes/NetworkObjectSelfDestroy.h"
#include "heroes/PlayerTakenText.h"
#include "heroes/XPStar.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Text.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"

namespace {
// Each factory starts here, so the root has its NetworkObject before any networked behaviour is
// added.
engine::GameObject* NetworkedRoot(const std::string& name, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create(name, parent);
  root->AddComponent<net::NetworkObject>();
  return root;
}

// An unknown name is logged and replaced by the fallback, so a misspelt field still yields a
// usable object. The check runs inside the factory, so the error appears when an object is built
// and not at registration.
template <class E>
E EnumValue(const TemplateData& t, const char* field, E fallback) {
  std::optional<E> v = engine::EnumFromString<E>(t.GetString(field));
  if (!v) {
    engine::Debug::LogError("Template {0}: unknown {1} '{2}'", t.Name, field, t.GetString(field));
    return fallback;
  }
  return *v;
}
}  // namespace

void WorldObjectTemplates::RegisterPickup(const TemplateData& data) {
  // The factory outlives this call, so it captures a copy; a captured reference could dangle by
  // the time an object is built.
  const TemplateData t = data;
  engine::Templates::Register(t.Name, [t](engine::Transform* parent) {
    engine::GameObject* root = NetworkedRoot(t.Name, parent);
    // Pickups wait on the pickup layer from the start: a dying hero's stars are never initialised.
    const int layer = physics::LayerMask::NameToLayer(t.Kind == "XPStar" ? "XPStar" : "Collectable");
    // A negative index means the layer name is unknown; the root then keeps its default layer.
    if (layer >= 0) root->SetLayer(layer);
    auto* collider = root->AddComponent<physics::SphereCollider>();
    // A trigger reports overlaps without blocking the heroes that walk through it.
    collider->SetIsTrigger(true);
    collider->SetRadius(0.25f);
    if (t.Kind == "XPStar") {
      auto* star = root->AddComponent<XPStar>();
      star->RewardType = EnumValue(t, "RewardType", Enums::EnemyRewardTypes::XP);
      star->StarType = EnumValue(t, "StarType", Enums::XPStarTypes::Yellow);
      star->StarEffect = t.GetString("StarEffect");
      // Stores the amounts as the template's own too, so ResetState can restore them when the
      // pickup is reused.
      star->SetTemplateAmounts(t.GetInt("XpAmount", 0), t.GetFloat("USDAmount", 0));
    } else {
      root->AddComponent<CollectableBooster>();
    }
    return root;
  });
  net::NetworkPrefabTable::Register(t.Name);
}

void WorldObjectTemplates::RegisterEffect(const TemplateData& data, bool isLevelUpEffect) {
  const TemplateData t = data;
  engine::Templates::Register(t.Name, [t, isLevelUpEffect](engine::Transform* parent) {
    engine::GameObject* root = NetworkedRoot(t.Name, parent);
    auto* timer = root->AddComponent<NetworkObjectSelfDestroy>();
    timer->selfDestroyTime = t.GetFloat("selfDestroyTime", 1);
    timer->isScalingToEnd = t.GetBool("isScalingToEnd", false);
    // Only the level-up effect's particles are looked at (their colour); the others are pictures only,
    // and hundreds of idle particle systems would be advanced every frame for nothing.
    if (isLevelUpEffect) {
      root->AddComponent<engine::ParticleSystem>();
      root->AddComponent<LevelupEffect>();
    }
    return root;
  });
  net::NetworkPrefabTable::Register(t.Name);
}

void WorldObjectTemplates::RegisterText(const TemplateData& data) {
  const TemplateData t = data;
  engine::Templates::Register(t.Name, [t](engine::Transform* parent) {
    engine::GameObject* root = NetworkedRoot(t.Name, parent);
    // The label is a child of the root, so it moves along with the networked object.
    engine::GameObject* label = engine::GameObject::Create("Text", &root->GetTransform());
    label->AddComponent<engine::Text>();
    auto* timer = root->AddComponent<NetworkObjectSelfDestroy>();
    timer->selfDestroyTime = t.GetFloat("selfDestroyTime", 1);
    // The component is chosen by the exact template name; a text under any other name becomes a
    // PlayerTakenText.
    if (t.Name == "EnemyDamageTakenText")
      root->AddComponent<EnemyDamageTakenText>();
    else
      root->AddComponent<PlayerTakenText>();
    return root;
  });
  net::NetworkPrefabTable::Register(t.Name);
}

int WorldObjectTemplates::RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return 0;
  // Effects the heroes spawn on a level-up colour themselves for their owner.
  std::set<std::string> levelUpEffects;
  // Collected in a pass of its own, because an effect may stand before the hero that names it in
  // the content list.
  for (const TemplateData& t : data->Content().Templates)
    if (t.Kind == "Hero" && t.Has("levelUpEffect")) levelUpEffects.insert(t.GetString("levelUpEffect"));
  int count = 0;
  for (const TemplateData& t : data->Content().Templates) {
    if (t.Kind == "XPStar" || t.Kind == "CollectableBooster")
      RegisterPickup(t);
    else if (t.Kind == "Effect")
      RegisterEffect(t, levelUpEffects.count(t.Name) > 0);
    else if (t.Kind == "Text")
      RegisterText(t);
    else
      continue;
    // Other kinds, such as "Hero", skip this line: one hero, two stars and one effect give 3.
    ++count;
  }
  return count;
}
