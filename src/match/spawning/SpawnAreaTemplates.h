#pragma once
// The networked templates of a map's spawn areas, one per area of content/maps/<name>.json: the
// area's kind configured with its type, waves and ReadytOnGameStart, a first child "SpawnPositions"
// holding one EnemySpawnPos per authored point. Point positions are kept relative to the area, so
// an area spawned with the map's pose puts its points where the map has them.
#include <string>

#include "platform/navigation/MapGeometry.h"

class SpawnAreaTemplates {
 public:
  // The template name of an area of a map.
  static std::string TemplateName(const std::string& mapName, const std::string& areaName);
  // Registers the template of one area (again, replacing an older one of that name). False, and
  // logged, when the kind is unknown.
  static bool Register(const std::string& mapName, const nav::MapGeometry::SpawnArea& area);
  // Whether a kind name is one of the spawn-area kinds.
  static bool IsKnownKind(const std::string& kind);
};
