/*
 * Turns a map's authored spawn areas into templates that can be spawned over the network. Register
 * validates the kind, resolves the type and the waves once, and stores a builder that owns copies
 * of all it needs. Each later instantiation runs that builder, which adds the component through
 * AddKind, configures it and lays out the points, without going back to the game data.
 */
#include "match/spawning/SpawnAreaTemplates.h"

#include "common/GameDataManager.h"
#include "match/spawning/ClearAllAreasEnemySpawnArea.h"
#include "match/spawning/ContKillEnemySpawnArea.h"
#include "match/spawning/ContinuousEnemySpawnArea.h"
#include "match/spawning/EnemySpawnPos.h"
#include "match/spawning/SurvivorContSpawnArea.h"
#include "match/spawning/SurvivorEnemySpawnArea.h"
#include "match/spawning/TDEnemySpawnArea.h"
#include "match/spawning/TryEnemySpawnArea.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"

namespace {
// Gives null for a name it does not know, and the builder in Register uses the result unchecked,
// so a kind accepted by IsKnownKind must also have a branch here. Only the last three kinds take
// readyOnStart; for the first four it has no effect.
EnemySpawnAreaBase* AddKind(engine::GameObject* go, const std::string& kind, bool readyOnStart) {
  if (kind == "ClearAllAreasEnemySpawnArea") return go->AddComponent<ClearAllAreasEnemySpawnArea>();
  if (kind == "ContKillEnemySpawnArea") return go->AddComponent<ContKillEnemySpawnArea>();
  if (kind == "TDEnemySpawnArea") return go->AddComponent<TDEnemySpawnArea>();
  if (kind == "TryEnemySpawnArea") return go->AddComponent<TryEnemySpawnArea>();
  // The kinds the tutorial may hold back: not ready until it lets them.
  if (kind == "ContinuousEnemySpawnArea") {
    auto* a = go->AddComponent<ContinuousEnemySpawnArea>();
    a->ReadytOnGameStart = a->IsReadyToSpawn = readyOnStart;
    return a;
  }
  if (kind == "SurvivorContSpawnArea") {
    auto* a = go->AddComponent<SurvivorContSpawnArea>();
    // Both flags default to true, so a held-back area needs false in each: the first makes
    // GameStarted return early, the second stops the per-tick check until ActivateReadyOnSpawnArea
    // raises it.
    a->ReadytOnGameStart = a->IsReadyToSpawn = readyOnStart;
    return a;
  }
  if (kind == "SurvivorEnemySpawnArea") {
    auto* a = go->AddComponent<SurvivorEnemySpawnArea>();
    a->ReadytOnGameStart = a->IsReadyToSpawn = readyOnStart;
    return a;
  }
  return nullptr;
}
}  // namespace

// The map prefix keeps areas of the same name on different maps apart: map "Forest" and area "A1"
// give "Forest/A1".
std::string SpawnAreaTemplates::TemplateName(const std::string& mapName, const std::string& areaName) {
  return mapName + "/" + areaName;
}

bool SpawnAreaTemplates::IsKnownKind(const std::string& kind) {
  for (const char* k : {"ClearAllAreasEnemySpawnArea", "ContinuousEnemySpawnArea", "ContKillEnemySpawnArea",
                        "SurvivorContSpawnArea", "SurvivorEnemySpawnArea", "TDEnemySpawnArea", "TryEnemySpawnArea"})
    if (kind == k) return true;
  return false;
}

bool SpawnAreaTemplates::Register(const std::string& mapName, const nav::MapGeometry::SpawnArea& area) {
  if (!IsKnownKind(area.Kind)) {
    engine::Debug::LogError("Map {0}: spawn area {1} has the unknown kind '{2}'; it is not placed", mapName, area.Name,
                            area.Kind);
    return false;
  }
  // An unreadable type is not fatal, unlike an unknown kind: a default is put in and registration
  // goes on, so type holds a value from here on and the builder can dereference it.
  auto type = engine::EnumFromString<Enums::EnemyAISpawnAreaTypes>(area.SpawnAreaType);
  if (!type) {
    engine::Debug::LogWarning("Map {0}: spawn area {1} has the unknown type '{2}'; Continious used", mapName, area.Name,
                              area.SpawnAreaType);
    type = Enums::EnemyAISpawnAreaTypes::Continious;
  }
  WavesData waves;
  waves.WaveName = area.Waves;
  // Emptied so that, when the content has no such waves, the area is still registered with the
  // requested name and no waves at all.
  waves.SpawnAreaWavesData.clear();
  const GameDataManager* data = GameDataManager::Instance();
  const WavesData* found = data ? data->Content().FindWavesData(area.Waves) : nullptr;
  if (found)
    waves = *found;
  else
    engine::Debug::LogError("Map {0}: spawn area {1} names the waves '{2}', which the content lacks", mapName,
                            area.Name, area.Waves);
  const std::string name = TemplateName(mapName, area.Name);
  // Everything is captured by value because the builder outlives this call; area in particular is
  // a reference parameter, and its copy keeps the points alive.
  engine::Templates::Register(name, [name, mapName, area, type, waves](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<net::NetworkObject>();
    EnemySpawnAreaBase* kind = AddKind(root, area.Kind, area.ReadytOnGameStart);
    kind->Configure(area.Name, mapName, *type, waves);
    engine::GameObject* points = engine::GameObject::Create("SpawnPositions", &root->GetTransform());
    for (size_t i = 0; i < area.SpawnPoints.size(); ++i) {
      engine::GameObject* p = engine::GameObject::Create("EnemySpawnPos" + std::to_string(i), &points->GetTransform());
      // For example, an area at (10, 0, 5) with an authored point at (12, 0, 4) gets a child at
      // local (2, 0, -1).
      p->GetTransform().SetLocalPosition(area.SpawnPoints[i] - area.Position);
      p->AddComponent<EnemySpawnPos>();
    }
    return root;
  });
  net::NetworkPrefabTable::Register(name);
  return true;
}
