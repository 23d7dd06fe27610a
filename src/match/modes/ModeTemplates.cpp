/*
 * Fills the template registry from the content catalogue, with a factory for each entry of a kind
 * handled here, and sets out a map's scene pieces when the map is spawned. A factory builds a
 * networked root, adds the components and copies the authored values onto them. Registration has
 * to come before the first map, because the booster points are spawned by template name. Those
 * points are networked and come from the map's state authority, while fire zones are plain local
 * objects built wherever the map event is raised.
 */
#include "match/modes/ModeTemplates.h"

#include <string>

#include "common/GameDataManager.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/NetworkObjectSelfDestroy.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapScenePoints.h"
#include "match/modes/CoopGameManager.h"
#include "match/modes/FireBounds.h"
#include "match/modes/SurviveGameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Null both when there is no data manager and when the catalogue has no such entry, so callers
// must keep a default for each value.
const TemplateData* Authored(const std::string& name) {
  GameDataManager* data = GameDataManager::Instance();
  return data ? data->Content().FindTemplate(name) : nullptr;
}

engine::GameObject* NetworkedRoot(const std::string& name, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create(name, parent);
  root->AddComponent<net::NetworkObject>();
  return root;
}

// Both registries use the same name as key: one holds the factory, the other makes the name known
// to networked spawns.
void Register(const std::string& name, engine::Templates::Factory make) {
  engine::Templates::Register(name, std::move(make));
  net::NetworkPrefabTable::Register(name);
}

void RegisterAll() {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return;
  for (const TemplateData& t : data->Content().Templates) {
    // The factories run after this loop has ended, so each captures its own copy of the name and
    // looks its entry up again instead of holding on to t.
    const std::string name = t.Name;
    if (t.Kind == "CoopGameManager") {
      Register(name, [name](engine::Transform* parent) {
        engine::GameObject* root = NetworkedRoot(name, parent);
        auto* manager = root->AddComponent<CoopGameManager>();
        if (const TemplateData* a = Authored(name)) {
          manager->_kingPrefab = a->GetString("_kingPrefab");
          manager->_totalTimeBeforeNextWave = a->GetInt("_totalTimeBeforeNextWave", 3);
        }
        return root;
      });
    } else if (t.Kind == "SurviveGameManager") {
      Register(name, [name](engine::Transform* parent) {
        engine::GameObject* root = NetworkedRoot(name, parent);
        auto* manager = root->AddComponent<SurviveGameManager>();
        if (const TemplateData* a = Authored(name)) {
          manager->_healAreaPrefab = a->GetString("_healAreaPrefab", "HealArea");
          manager->_healAreaSpawnTreshold = a->GetFloat("_healAreaSpawnTreshold", 15);
        }
        return root;
      });
    } else if (t.Kind == "HealArea" && !engine::Templates::Has(name)) {
      // A heal area already registered under this name is kept, so among entries that share a name
      // the first one wins.
      Register(name, [name](engine::Transform* parent) {
        engine::GameObject* root = NetworkedRoot(name, parent);
        root->SetLayer(physics::LayerMask::HealArea);
        auto* collider = root->AddComponent<physics::SphereCollider>();
        collider->SetIsTrigger(true);
        const TemplateData* a = Authored(name);
        // A radius of 1, and below it a lifetime of 15 seconds, serve both when the entry is
        // missing and when it lacks the value.
        collider->SetRadius(a ? a->GetFloat("_healRadius", 1) : 1);
        auto* timer = root->AddComponent<NetworkObjectSelfDestroy>();
        timer->selfDestroyTime = a ? a->GetFloat("selfDestroyTime", 15) : 15;
        return root;
      });
    }
  }
  // This template has a fixed name and needs no catalogue entry; the check keeps a repeated call
  // from registering it again.
  if (!engine::Templates::Has("CoopSceneBoosterPoint"))
    Register("CoopSceneBoosterPoint", [](engine::Transform* parent) {
      engine::GameObject* root = NetworkedRoot("CoopSceneBoosterPoint", parent);
      root->SetLayer(physics::LayerMask::PowerupPoint);
      auto* collider = root->AddComponent<physics::SphereCollider>();
      collider->SetIsTrigger(true);
      collider->SetRadius(0.75f);
      root->AddComponent<CoopSceneBoosterPoint>();
      return root;
    });
}

// The map's pieces for the modes: the shop points in co-op, the fire zones wherever the map has them.
void PlaceMapPieces(Map* map) {
  MainApp* app = MainApp::Instance();
  net::NetworkRunner* runner = app ? app->NetworkRunner() : nullptr;
  if (!map || !runner) return;
  const MapScenePoints points = MapScenePoints::Read(map->MapName);
  // Without the authority check each peer would spawn its own set of networked points on top of
  // the others.
  if (app->CurrentGameMode() == Enums::GameMode::Coop && map->HasStateAuthority()) {
    if (points.BoosterPoints.empty()) engine::Debug::LogWarning("Map {0} has no co-op booster points", map->MapName);
    for (const MapBoosterPoint& b : points.BoosterPoints) {
      net::NetworkObject* obj = runner->Spawn("CoopSceneBoosterPoint", b.Position);
      auto* point = obj ? obj->GetGameObject().GetComponent<CoopSceneBoosterPoint>() : nullptr;
      if (!point) continue;
      // The factory leaves the booster type open, so it is set here, ahead of InitBooster.
      point->BoosterType = b.Type;
      point->InitBooster();
      obj->GetTransform().SetParent(&map->GetTransform(), true);
    }
  }
  for (const MapFireZone& z : points.FireZones) {
    engine::GameObject* go = engine::GameObject::Create("FireBounds", &map->GetTransform());
    go->GetTransform().SetPosition(z.Center);
    go->GetTransform().SetRotation(engine::Quaternion::Euler(0, z.Yaw, 0));
    go->AddComponent<FireBounds>()->Size = z.Size;
  }
}

}  // namespace

void ModeTemplates::AddToMatchScenes() {
  RegisterAll();
  static engine::Subscriptions maps;
  // The subscription set is static and outlives the call, so the earlier subscription must go
  // first, or a repeated call would place each map's pieces twice.
  maps.Clear();
  maps += GameManager::OnMapSpawned.Subscribe([](Map* map) { PlaceMapPieces(map); });
}
