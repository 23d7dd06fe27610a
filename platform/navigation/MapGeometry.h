#pragma once
// The authored form of one map (content/maps/<Name>.json), in map-local coordinates: the floor, the
// walls, and every point the match, spawn and mode code reads. Physics (walls on layer "Wall"),
// navigation (the navmesh) and the game's map component read this one struct.
//
// JSON form (members may be left out; vectors are {"x", "y", "z"} objects):
//   MapName          text, the key of the remote spawn-rate table
//   FloorSize        {"x", "z"}: the walkable floor, centred on the map origin, top at y 0
//   Walls            [{Center, Size, Yaw}]: solid boxes standing on the floor
//   HeroSpawnPoints  [vector], handed out in this order
//   SpawnAreas       [{Name, Kind, SpawnAreaType, Waves, ReadytOnGameStart, Position, SpawnPoints: [vector]}]
//   TacticalPoints, BossPoints, TreasurePoints  [vector]
//   BoosterPoints    [{Type, Position}], BoosterCentre vector
//   HealAreaCentre   vector
//   FireZones        [{Center, Size, Yaw}]
//   Light            {Color: {r, g, b, a}, Intensity}
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace nav {

struct MapGeometry {
  struct Box {
    engine::Vector3 Center{};
    engine::Vector3 Size{1, 1, 1};
    float Yaw = 0;  // degrees, map-local
  };
  struct SpawnArea {
    std::string Name;
    std::string Kind;  // the spawn-area class, e.g. "ContinuousEnemySpawnArea"
    std::string SpawnAreaType = "Continious";
    std::string Waves;  // name of the area's waves record
    bool ReadytOnGameStart = true;
    engine::Vector3 Position{};
    std::vector<engine::Vector3> SpawnPoints;
  };
  struct BoosterPoint {
    std::string Type;  // "Level", "Heal" or "Coin"
    engine::Vector3 Position{};
  };
  struct Light {
    engine::Color Color{1, 1, 1, 1};
    float Intensity = 1;
  };

  std::string MapName;
  engine::Vector2 FloorSize{40, 40};  // x and z extents
  std::vector<Box> Walls;
  std::vector<engine::Vector3> HeroSpawnPoints;
  std::vector<SpawnArea> SpawnAreas;
  std::vector<engine::Vector3> TacticalPoints;
  std::vector<engine::Vector3> BossPoints;
  std::vector<engine::Vector3> TreasurePoints;
  std::vector<BoosterPoint> BoosterPoints;
  engine::Vector3 BoosterCentre{};
  engine::Vector3 HealAreaCentre{};
  std::vector<Box> FireZones;
  Light MapLight;

  // content/maps/<mapName>.json under the content folder. None (and a logged error) when the name is
  // not a plain map name, the file is missing or it is not a JSON object.
  static std::optional<MapGeometry> Load(const std::string& mapName);
  // Tolerant read: a member of the wrong form keeps its default and is logged with `what`.
  static std::optional<MapGeometry> FromJsonText(const std::string& text, std::string_view what);
  static MapGeometry FromJson(const nlohmann::ordered_json& j, std::string_view what);
  nlohmann::ordered_json ToJson() const;

  // What would break the match code: no hero spawn point, a spawn area without spawn points, a
  // non-positive floor or box size. Empty when the map is usable.
  std::vector<std::string> Problems() const;

  // A plain map name: letters, digits, '_' and '-', at most 64 characters.
  static bool IsValidMapName(std::string_view name);
};

}  // namespace nav
