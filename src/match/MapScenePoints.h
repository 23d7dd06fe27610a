#pragma once
// The authored points of a map that the bosses, the treasure chicken and the modes use: boss and
// treasure spawn points, the co-op booster points and their centre, the heal-area centre and the
// fire zones (content/maps/<name>.json). A map without a member has none of it.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Math.h"

struct MapBoosterPoint {
  Enums::CoopBoosterTypes Type = Enums::CoopBoosterTypes::None;
  engine::Vector3 Position;
};

struct MapFireZone {
  engine::Vector3 Center;
  engine::Vector3 Size{1, 1, 1};
  float Yaw = 0;
};

struct MapScenePoints {
  std::vector<engine::Vector3> BossPoints;
  std::vector<engine::Vector3> TreasurePoints;
  std::vector<MapBoosterPoint> BoosterPoints;
  engine::Vector3 BoosterCentre;
  engine::Vector3 HealAreaCentre;
  std::vector<MapFireZone> FireZones;

  // The points of a map; none (logged) when its file cannot be read or a member is malformed.
  static MapScenePoints Read(const std::string& mapName);
};
