#pragma once
// The pieces of a match world without the app, shared by the fixtures of enemy, bot and attack
// tests and by the benchmarks that fight in one: the engine on its virtual clock with the shared
// readers reset, a fresh data directory, the seed, the content pack; a flat floor or a hunt map's
// walls and navmesh as a match places them; one running single-peer runner, with the object pools
// when given. No test framework here: the benchmarks use it too.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "match/BasicNetworkPooler.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/MapPlacement.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/StartGameArgs.h"
#include "platform/physics/MapColliders.h"

namespace testsupport {

class MatchWorld {
 public:
  MatchWorld() = default;
  ~MatchWorld() { End(); }
  MatchWorld(const MatchWorld&) = delete;
  MatchWorld& operator=(const MatchWorld&) = delete;

  // The engine and the shared readers reset, "<name>-<guid>" under the temporary directory as the
  // data directory, the seed, the content pack; false when the content does not load.
  bool Begin(const std::string& name, uint64_t seed) {
    engine::Engine::Reset();
    GameContext::Reset();
    _name = name;
    DataDir = std::filesystem::temp_directory_path() / (name + "-" + engine::NewGuid());
    std::filesystem::create_directories(DataDir);
    engine::Application::SetDataPath(DataDir);
    engine::Random::InitState(seed);
    Data = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    return ContentLoader::LoadInto(*Data, engine::Application::ContentPath()).empty();
  }

  // A flat walkable floor of that size around the origin.
  bool Floor(float width, float depth) {
    nav::MapGeometry floor;
    floor.FloorSize = {width, depth};
    return nav::Navigation::Scan(floor, {});
  }

  // A map's walls and navmesh, turned as a match spawns it; null when the map is unknown.
  const nav::MapGeometry* Map(const std::string& name) {
    _map = nav::MapGeometry::Load(name);
    if (!_map) return nullptr;
    engine::GameObject* root = engine::GameObject::Create(name);
    root->GetTransform().SetRotation(Placement.Rotation());
    physics::MapColliders::SpawnWalls(*_map, root->GetTransform());
    nav::Navigation::Scan(*_map, Placement);
    return &*_map;
  }

  // The enemy kinds the hunt maps' waves name, in the order they first appear.
  std::vector<std::string> HuntEnemyKinds() const {
    std::vector<std::string> kinds;
    for (const char* map : {"Meadow", "Canyon", "Ruins"})
      if (auto m = nav::MapGeometry::Load(map))
        for (const auto& area : m->SpawnAreas)
          if (const WavesData* waves = Data->Content().FindWavesData(area.Waves))
            for (const auto& wave : waves->SpawnAreaWavesData)
              for (const auto& e : wave.WaveEnemies)
                if (e.EnemyData && std::find(kinds.begin(), kinds.end(), e.EnemyData->EnemyPrefab) == kinds.end())
                  kinds.push_back(e.EnemyData->EnemyPrefab);
    return kinds;
  }

  // The runner started and two frames run; with pools, under "App" with its pool, filled.
  net::NetworkRunner* StartRunner(const std::optional<ScenePoolObjectsData>& pools = std::nullopt,
                                  int defaultPoolSize = 0) {
    engine::GameObject* session = nullptr;
    if (pools) {
      engine::GameObject* app = engine::GameObject::Create("App");
      Pool = app->AddComponent<BasicNetworkPooler>();
      Pool->SetPoolObjectsData(*pools);
      if (defaultPoolSize > 0) Pool->SetDefaultPoolSize(defaultPoolSize);
      session = engine::GameObject::Create("Session", &app->GetTransform());
    } else {
      session = engine::GameObject::Create("Session");
    }
    Runner = session->AddComponent<net::NetworkRunner>();
    net::StartGameArgs args;
    args.SessionName = _name;
    args.ObjectPool = Pool;
    Runner->StartGame(args);
    engine::Engine::StepFrames(2);
    if (Pool) Pool->CreateObjectPoolsAtStartup();
    return Runner;
  }

  // Everything gone again: the engine and the shared readers reset, the data directory removed.
  void End() {
    if (DataDir.empty()) return;
    engine::Engine::Reset();
    GameContext::Reset();
    std::error_code ec;
    std::filesystem::remove_all(DataDir, ec);
    DataDir.clear();
    Data = nullptr;
    Runner = nullptr;
    Pool = nullptr;
  }

  nav::MapPlacement Placement = nav::MapPlacement::MatchSpawn();
  std::filesystem::path DataDir;
  GameDataManager* Data = nullptr;
  net::NetworkRunner* Runner = nullptr;
  BasicNetworkPooler* Pool = nullptr;

 private:
  std::string _name;
  std::optional<nav::MapGeometry> _map;
};

}  // namespace testsupport
