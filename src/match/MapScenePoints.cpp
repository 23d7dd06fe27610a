/*
 * Loads a map's JSON file into a MapScenePoints value. Read checks the name before it builds a
 * path from it, parses the text without exceptions, then fills each member separately, so one
 * malformed member does not cost the others. ReadPoints handles the plain lists of positions, and
 * ReadVector converts a single position for all of them.
 */
#include "match/MapScenePoints.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/navigation/MapGeometry.h"

namespace {

bool ReadVector(const engine::Json& j, engine::Vector3& out) {
  if (!j.is_object()) return false;
  auto number = [&j](const char* key, float& v) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    v = it->get<float>();
    return true;
  };
  // Filled as a local first, so a failure part way leaves the caller's value untouched. An absent
  // axis keeps the vector's default, while an axis that is present but not a number fails the
  // whole position.
  engine::Vector3 v;
  if (!number("x", v.x) || !number("y", v.y) || !number("z", v.z)) return false;
  out = v;
  return true;
}

void ReadPoints(const std::string& map, const engine::Json& j, const char* key, std::vector<engine::Vector3>& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_array()) {
    engine::Debug::LogWarning("Map {0}: '{1}' is not a list; the map has none", map, key);
    return;
  }
  for (const auto& p : *it) {
    engine::Vector3 v;
    if (ReadVector(p, v))
      out.push_back(v);
    else
      engine::Debug::LogWarning("Map {0}: a point of '{1}' is not a position; skipped", map, key);
  }
}

}  // namespace

MapScenePoints MapScenePoints::Read(const std::string& mapName) {
  MapScenePoints points;
  if (!nav::MapGeometry::IsValidMapName(mapName)) return points;
  std::ifstream in(engine::Application::ContentPath() / "maps" / (mapName + ".json"), std::ios::binary);
  if (!in) return points;
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: bad text comes back as a discarded value, which the
  // next check catches.
  const engine::Json j = engine::Json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogWarning("Map {0}: the file is not a JSON object; no boss, treasure or booster points", mapName);
    return points;
  }
  ReadPoints(mapName, j, "BossPoints", points.BossPoints);
  ReadPoints(mapName, j, "TreasurePoints", points.TreasurePoints);
  if (auto it = j.find("BoosterCentre"); it != j.end()) ReadVector(*it, points.BoosterCentre);
  if (auto it = j.find("HealAreaCentre"); it != j.end()) ReadVector(*it, points.HealAreaCentre);
  if (auto it = j.find("BoosterPoints"); it != j.end() && it->is_array()) {
    for (const auto& b : *it) {
      MapBoosterPoint point;
      // The order of the tests matters: on a const value, operator[] needs the key to exist, so
      // contains comes first.
      auto type = b.is_object() && b.contains("Type") && b["Type"].is_string()
                      ? engine::EnumFromString<Enums::CoopBoosterTypes>(b["Type"].get<std::string>())
                      : std::nullopt;
      if (!type || !b.contains("Position") || !ReadVector(b["Position"], point.Position)) {
        engine::Debug::LogWarning("Map {0}: a booster point has no known Type or Position; skipped", mapName);
        continue;
      }
      point.Type = *type;
      points.BoosterPoints.push_back(point);
    }
  }
  if (auto it = j.find("FireZones"); it != j.end() && it->is_array()) {
    for (const auto& z : *it) {
      MapFireZone zone;
      if (!z.is_object() || !z.contains("Center") || !ReadVector(z["Center"], zone.Center)) {
        engine::Debug::LogWarning("Map {0}: a fire zone has no Center; skipped", mapName);
        continue;
      }
      // Size and Yaw are optional. A zone with only a Center keeps the size 1, 1, 1 and yaw 0, and
      // a malformed Size also leaves the default, because ReadVector writes only on success.
      if (z.contains("Size")) ReadVector(z["Size"], zone.Size);
      if (z.contains("Yaw") && z["Yaw"].is_number()) zone.Yaw = z["Yaw"].get<float>();
      points.FireZones.push_back(zone);
    }
  }
  return points;
}
