/*
 * Turns a map's geometry into a template and runs the spawned map. RegisterTemplate reads the
 * geometry once and registers a builder that creates the object tree and passes its parts to Wire.
 * When the map is spawned, it builds its navigation and then announces itself; from then on it
 * deals out spawn positions in turn.
 */
#include "match/Map.h"

#include <map>
#include <memory>

#include "match/GameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Light.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/MapPlacement.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/physics/MapColliders.h"

namespace {
engine::Transform* Point(const std::string& name, const engine::Vector3& local, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->GetTransform().SetLocalPosition(local);
  return &go->GetTransform();
}
}  // namespace

bool Map::RegisterTemplate(const std::string& mapName) {
  std::optional<nav::MapGeometry> loaded = nav::MapGeometry::Load(mapName);
  if (!loaded) return false;
  for (const std::string& problem : loaded->Problems()) engine::Debug::LogWarning("Map {0}: {1}", mapName, problem);
  // Shared with the builder, which can run after this function has returned and more than once,
  // without reading the map again.
  auto geometry = std::make_shared<nav::MapGeometry>(std::move(*loaded));
  engine::Templates::Register(mapName, [mapName, geometry](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(mapName, parent);
    root->AddComponent<net::NetworkObject>();
    auto* map = root->AddComponent<Map>();
    // The name in the geometry wins if it has one; the template itself stays registered under
    // mapName.
    map->MapName = geometry->MapName.empty() ? mapName : geometry->MapName;

    // Wire takes all children of this parent as spawn positions, so nothing else may be placed
    // under it.
    engine::Transform* spawnParent = Point("SpawnPositions", {}, &root->GetTransform());
    for (size_t i = 0; i < geometry->HeroSpawnPoints.size(); ++i)
      Point("SpawnPos" + std::to_string(i), geometry->HeroSpawnPoints[i], spawnParent);
    engine::Transform* tacticalParent = Point("TachticalPoints", {}, &root->GetTransform());
    std::vector<engine::Transform*> tactical;
    for (size_t i = 0; i < geometry->TacticalPoints.size(); ++i)
      tactical.push_back(Point("TachticalPoint" + std::to_string(i), geometry->TacticalPoints[i], tacticalParent));

    physics::MapColliders::SpawnWalls(*geometry, root->GetTransform());

    engine::GameObject* light = engine::GameObject::Create("DirectionalLight", &root->GetTransform());
    auto* sun = light->AddComponent<engine::Light>();
    sun->SetColor(geometry->MapLight.Color);
    sun->SetIntensity(geometry->MapLight.Intensity);

    // Comes last because it needs the finished parts. The geometry is passed by value, so each map
    // keeps its own copy.
    map->Wire(spawnParent, std::move(tactical), light, *geometry);
    return root;
  });
  net::NetworkPrefabTable::Register(mapName);
  return true;
}

void Map::Wire(engine::Transform* spawnPosParent, std::vector<engine::Transform*> tacticalPoints,
               engine::GameObject* directionalLight, nav::MapGeometry geometry) {
  _spawnPosParent = spawnPosParent;
  TachticalPoints = std::move(tacticalPoints);
  _mapDirectionalLight = directionalLight;
  _graph = std::move(geometry);
  _spawnPositions.clear();
  if (_spawnPosParent) _spawnPositions = _spawnPosParent->Children();
  // The count is cached here; children added later are not seen until Wire runs again.
  _spawnPosCount = static_cast<int>(_spawnPositions.size());
}

engine::Transform* Map::GetNextSpawnPos() {
  // Keeps the modulo below from dividing by zero and gives callers the map's own transform;
  // PeekNextSpawnPos returns null in this case. With three positions the index runs 0, 1, 2, 0.
  if (_spawnPosCount == 0) {
    engine::Debug::LogWarning("Map {0} has no spawn positions", MapName);
    return &GetTransform();
  }
  engine::Transform* pos = _spawnPositions[_currentSpawnPosIndex];
  _currentSpawnPosIndex = (_currentSpawnPosIndex + 1) % _spawnPosCount;
  return pos;
}

engine::Transform* Map::PeekNextSpawnPos() const {
  return _spawnPosCount > 0 ? _spawnPositions[_currentSpawnPosIndex] : nullptr;
}

void Map::DeactiveDirectionalLight() {
  if (_mapDirectionalLight) _mapDirectionalLight->SetActive(false);
}

void Map::ScanMapNavigation() {
  // Uses the position and yaw of this moment, so the map must already stand in its place; moving
  // it later calls for a new scan.
  nav::MapPlacement placement{GetTransform().GetPosition(), GetTransform().GetYaw()};
  if (!nav::Navigation::Scan(_graph, placement))
    engine::Debug::LogError("Map {0}: its path graph could not be built", MapName);
}

void Map::Spawned() {
  // Scanned before the announcement, so listeners can use the paths. A failed scan is only logged
  // and the map is announced all the same.
  ScanMapNavigation();
  GameManager::OnMapSpawned.Raise(this);
}
