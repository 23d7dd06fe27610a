#pragma once
// A spawned map: it hands out hero spawn positions round-robin, offers tactical points to the bots,
// builds its path graph when spawned and announces itself.
#include <optional>
#include <string>
#include <vector>

#include "ai/bots/IBotMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/net/NetworkBehaviour.h"

class Map : public net::NetworkBehaviour, public IBotMap {
 public:
  // The networked template of a map is named after the map. Registers one per name, built from
  // content/maps/<name>.json; false (logged) when the map cannot be read.
  static bool RegisterTemplate(const std::string& mapName);

  std::string MapName;
  std::vector<engine::Transform*> TachticalPoints;

  // Scene wiring: the parent of the spawn positions, the light and the authored geometry (whose
  // path graph is built when the map is spawned).
  void Wire(engine::Transform* spawnPosParent, std::vector<engine::Transform*> tacticalPoints,
            engine::GameObject* directionalLight, nav::MapGeometry graph);

  // The next spawn position; the index then moves on round-robin.
  engine::Transform* GetNextSpawnPos();
  engine::Transform* PeekNextSpawnPos() const override;
  const std::vector<engine::Transform*>& GetTachticalPoints() const override { return TachticalPoints; }
  void DeactiveDirectionalLight();
  void ScanMapNavigation();

  int SpawnPosCount() const { return _spawnPosCount; }
  int CurrentSpawnPosIndex() const { return _currentSpawnPosIndex; }
  const std::vector<engine::Transform*>& SpawnPositions() const { return _spawnPositions; }
  const nav::MapGeometry& Graph() const { return _graph; }

  void Spawned() override;
  void ResetState() override { _currentSpawnPosIndex = 0; }

 private:
  engine::Transform* _spawnPosParent = nullptr;
  std::vector<engine::Transform*> _spawnPositions;
  int _spawnPosCount = 0;
  int _currentSpawnPosIndex = 0;
  engine::Ref<engine::GameObject> _mapDirectionalLight;
  nav::MapGeometry _graph;
};
