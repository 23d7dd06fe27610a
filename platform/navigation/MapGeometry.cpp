/*
 * Reads a map's JSON into a MapGeometry and writes it back. Load checks the name and reads the
 * file, FromJsonText parses the text, and FromJson fills the struct through small readers that log
 * a malformed member and carry on. The readers pass along a growing path, so a warning names the
 * exact place in the JSON. FromJson ends by logging what Problems finds but still returns the map,
 * so a caller that needs a usable map has to check Problems itself.
 */
#include "platform/navigation/MapGeometry.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"

namespace nav {
namespace {

using engine::Json;
using engine::Vector3;

// Reads a number member; a wrong form keeps the default and is logged.
bool ReadNumber(const Json& j, const char* key, float& out, std::string_view where) {
  // A missing member is silent and leaves the caller's value alone, which is how the struct's
  // defaults survive. An explicit null is not a number, so it is logged.
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_number()) {
    engine::Debug::LogWarning("Map {0}: '{1}' is not a number; default kept", where, key);
    return false;
  }
  out = it->get<float>();
  return true;
}

// Starts from a fresh vector, not from the value the caller holds, so components left out don't
// keep the target's defaults.
Vector3 VectorFrom(const Json& j, std::string_view where) {
  Vector3 v{};
  if (!j.is_object()) {
    engine::Debug::LogWarning("Map {0}: a point is not an {{x, y, z}} object; origin used", where);
    return v;
  }
  ReadNumber(j, "x", v.x, where);
  ReadNumber(j, "y", v.y, where);
  ReadNumber(j, "z", v.z, where);
  return v;
}

void ReadVector(const Json& j, const char* key, Vector3& out, std::string_view where) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // Replaces the whole vector once the key is present. A box with Size {"x": 5} therefore gets 5,
  // 0, 0 and not 5, 1, 1, and Problems then reports its size; leaving Size out altogether keeps 1,
  // 1, 1.
  out = VectorFrom(*it, fmt::format("{0}.{1}", where, key));
}

void ReadText(const Json& j, const char* key, std::string& out, std::string_view where) {
  auto it = j.find(key);
  // Null counts as left out here and in ForEachIn, without a warning, unlike in the number and
  // bool readers.
  if (it == j.end() || it->is_null()) return;
  if (!it->is_string()) {
    engine::Debug::LogWarning("Map {0}: '{1}' is not text; default kept", where, key);
    return;
  }
  out = it->get<std::string>();
}

void ReadBool(const Json& j, const char* key, bool& out, std::string_view where) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_boolean()) {
    engine::Debug::LogWarning("Map {0}: '{1}' is not true or false; default kept", where, key);
    return;
  }
  out = it->get<bool>();
}

// Calls `each` for every element of an array member; a non-array is logged and read as empty.
template <class F>
void ForEachIn(const Json& j, const char* key, std::string_view where, F each) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) {
    engine::Debug::LogWarning("Map {0}: '{1}' is not a list; read as empty", where, key);
    return;
  }
  int i = 0;
  // The index advances for each element, including those the callback skips, so a label such as
  // "Arena.Walls[2]" matches the position in the JSON list.
  for (const Json& item : *it) each(item, fmt::format("{0}.{1}[{2}]", where, key, i++));
}

// A malformed element still adds a point, at the origin, so the list keeps its length and later
// points keep their indices. ReadBoxes differs: it drops such elements, and later boxes move up.
void ReadPoints(const Json& j, const char* key, std::vector<Vector3>& out, std::string_view where) {
  ForEachIn(j, key, where, [&](const Json& item, const std::string& w) { out.push_back(VectorFrom(item, w)); });
}

MapGeometry::Box BoxFrom(const Json& j, std::string_view where) {
  MapGeometry::Box b;
  if (!j.is_object()) {
    engine::Debug::LogWarning("Map {0}: a box is not an object", where);
    return b;
  }
  ReadVector(j, "Center", b.Center, where);
  ReadVector(j, "Size", b.Size, where);
  ReadNumber(j, "Yaw", b.Yaw, where);
  return b;
}

void ReadBoxes(const Json& j, const char* key, std::vector<MapGeometry::Box>& out, std::string_view where) {
  ForEachIn(j, key, where, [&](const Json& item, const std::string& w) {
    if (item.is_object())
      out.push_back(BoxFrom(item, w));
    else
      engine::Debug::LogWarning("Map {0}: not a box object; skipped", w);
  });
}

// The JSON library turns a braced list of pairs that start with a string into an object, so these
// become named members.
Json VectorJson(const Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
Json PointsJson(const std::vector<Vector3>& pts) {
  // A default Json is null; starting from an array makes an empty list come out as [].
  Json a = Json::array();
  for (auto& p : pts) a.push_back(VectorJson(p));
  return a;
}
Json BoxesJson(const std::vector<MapGeometry::Box>& boxes) {
  Json a = Json::array();
  for (auto& b : boxes)
    a.push_back(Json{{"Center", VectorJson(b.Center)}, {"Size", VectorJson(b.Size)}, {"Yaw", b.Yaw}});
  return a;
}

}  // namespace

// Dots and slashes are refused, so a name such as "../x" fails. The explicit ranges accept ASCII
// letters and digits whatever the locale; the empty name is refused too.
bool MapGeometry::IsValidMapName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<MapGeometry> MapGeometry::Load(const std::string& mapName) {
  // The name comes from mode records; keep it from reaching outside the maps folder.
  if (!IsValidMapName(mapName)) {
    engine::Debug::LogError("Map name '{0}' is not a plain map name; no map loaded", mapName);
    return std::nullopt;
  }
  auto path = engine::Application::ContentPath() / "maps" / (mapName + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Debug::LogError("Map file {0} not found", path.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The requested name serves as the log label. The MapName member comes from the JSON instead and
  // stays empty if the JSON has none.
  return FromJsonText(ss.str(), mapName);
}

std::optional<MapGeometry> MapGeometry::FromJsonText(const std::string& text, std::string_view what) {
  // The last argument turns parse exceptions off; bad syntax comes back as a discarded value,
  // which the next line tests for.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("Map {0} is not a JSON object; no map loaded", what);
    return std::nullopt;
  }
  return FromJson(j, what);
}

// Unlike FromJsonText, this has no way to report failure to the caller: a value that is not an
// object gives a map with the struct's defaults and a logged error.
MapGeometry MapGeometry::FromJson(const Json& j, std::string_view what) {
  MapGeometry m;
  if (!j.is_object()) {
    engine::Debug::LogError("Map {0} is not a JSON object; empty map", what);
    return m;
  }
  std::string where(what);
  ReadText(j, "MapName", m.MapName, where);
  if (auto it = j.find("FloorSize"); it != j.end()) {
    if (it->is_object()) {
      ReadNumber(*it, "x", m.FloorSize.x, where + ".FloorSize");
      // The floor is a two-component vector, so its y holds the JSON's z extent; ToJson maps it
      // back the same way.
      ReadNumber(*it, "z", m.FloorSize.y, where + ".FloorSize");
    } else {
      engine::Debug::LogWarning("Map {0}: 'FloorSize' is not an {{x, z}} object; default kept", where);
    }
  }
  ReadBoxes(j, "Walls", m.Walls, where);
  ReadPoints(j, "HeroSpawnPoints", m.HeroSpawnPoints, where);
  // Each area starts from the SpawnArea defaults, so an empty object still adds an area, whose
  // missing spawn points Problems then reports.
  ForEachIn(j, "SpawnAreas", where, [&](const Json& item, const std::string& w) {
    if (!item.is_object()) {
      engine::Debug::LogWarning("Map {0}: not a spawn-area object; skipped", w);
      return;
    }
    SpawnArea a;
    ReadText(item, "Name", a.Name, w);
    ReadText(item, "Kind", a.Kind, w);
    ReadText(item, "SpawnAreaType", a.SpawnAreaType, w);
    ReadText(item, "Waves", a.Waves, w);
    ReadBool(item, "ReadytOnGameStart", a.ReadytOnGameStart, w);
    ReadVector(item, "Position", a.Position, w);
    ReadPoints(item, "SpawnPoints", a.SpawnPoints, w);
    m.SpawnAreas.push_back(std::move(a));
  });
  ReadPoints(j, "TacticalPoints", m.TacticalPoints, where);
  ReadPoints(j, "BossPoints", m.BossPoints, where);
  ReadPoints(j, "TreasurePoints", m.TreasurePoints, where);
  ForEachIn(j, "BoosterPoints", where, [&](const Json& item, const std::string& w) {
    if (!item.is_object()) {
      engine::Debug::LogWarning("Map {0}: not a booster-point object; skipped", w);
      return;
    }
    BoosterPoint b;
    ReadText(item, "Type", b.Type, w);
    ReadVector(item, "Position", b.Position, w);
    m.BoosterPoints.push_back(std::move(b));
  });
  ReadVector(j, "BoosterCentre", m.BoosterCentre, where);
  ReadVector(j, "HealAreaCentre", m.HealAreaCentre, where);
  ReadBoxes(j, "FireZones", m.FireZones, where);
  if (auto it = j.find("Light"); it != j.end()) {
    if (it->is_object()) {
      // A Color that is missing or not an object is passed over without a warning. Components are
      // read one by one into the existing colour, so {"r": 0.5} changes red and leaves the other
      // three at 1.
      if (auto c = it->find("Color"); c != it->end() && c->is_object()) {
        ReadNumber(*c, "r", m.MapLight.Color.r, where + ".Light.Color");
        ReadNumber(*c, "g", m.MapLight.Color.g, where + ".Light.Color");
        ReadNumber(*c, "b", m.MapLight.Color.b, where + ".Light.Color");
        ReadNumber(*c, "a", m.MapLight.Color.a, where + ".Light.Color");
      }
      ReadNumber(*it, "Intensity", m.MapLight.Intensity, where + ".Light");
    } else {
      engine::Debug::LogWarning("Map {0}: 'Light' is not an object; default kept", where);
    }
  }
  // Runs last because it judges the finished struct, including defaults and values replaced after
  // a warning.
  for (const std::string& p : m.Problems()) engine::Debug::LogWarning("Map {0}: {1}", where, p);
  return m;
}

// Writes the member names that FromJson looks up, so a renamed member must change in both.
// Defaults are written out as well, so the result can hold more members than the JSON the map was
// read from.
Json MapGeometry::ToJson() const {
  Json j = Json::object();
  j["MapName"] = MapName;
  j["FloorSize"] = Json{{"x", FloorSize.x}, {"z", FloorSize.y}};
  j["Walls"] = BoxesJson(Walls);
  j["HeroSpawnPoints"] = PointsJson(HeroSpawnPoints);
  Json areas = Json::array();
  for (auto& a : SpawnAreas) {
    areas.push_back(Json{{"Name", a.Name},
                         {"Kind", a.Kind},
                         {"SpawnAreaType", a.SpawnAreaType},
                         {"Waves", a.Waves},
                         {"ReadytOnGameStart", a.ReadytOnGameStart},
                         {"Position", VectorJson(a.Position)},
                         {"SpawnPoints", PointsJson(a.SpawnPoints)}});
  }
  j["SpawnAreas"] = std::move(areas);
  j["TacticalPoints"] = PointsJson(TacticalPoints);
  j["BossPoints"] = PointsJson(BossPoints);
  j["TreasurePoints"] = PointsJson(TreasurePoints);
  Json boosters = Json::array();
  for (auto& b : BoosterPoints) boosters.push_back(Json{{"Type", b.Type}, {"Position", VectorJson(b.Position)}});
  j["BoosterPoints"] = std::move(boosters);
  j["BoosterCentre"] = VectorJson(BoosterCentre);
  j["HealAreaCentre"] = VectorJson(HealAreaCentre);
  j["FireZones"] = BoxesJson(FireZones);
  const auto& c = MapLight.Color;
  j["Light"] = Json{{"Color", Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}}, {"Intensity", MapLight.Intensity}};
  return j;
}

std::vector<std::string> MapGeometry::Problems() const {
  std::vector<std::string> out;
  // Written as a negated test so that a NaN size is reported too; a plain "<= 0" would let it
  // pass. The box check below does the same.
  if (!(FloorSize.x > 0 && FloorSize.y > 0)) out.push_back("the floor size is not positive");
  // Spawn positions are handed out round-robin: with none the index has nothing to wrap around.
  if (HeroSpawnPoints.empty()) out.push_back("no hero spawn points");
  // The index counts the areas that were kept. If the first JSON entry was skipped as malformed,
  // the second is reported as area 0, so the name is printed as well.
  for (size_t i = 0; i < SpawnAreas.size(); ++i) {
    if (SpawnAreas[i].SpawnPoints.empty())
      out.push_back(fmt::format("spawn area {0} ('{1}') has no spawn points", i, SpawnAreas[i].Name));
  }
  auto checkBoxes = [&](const std::vector<Box>& boxes, const char* what) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const auto& s = boxes[i].Size;
      if (!(s.x > 0 && s.y > 0 && s.z > 0)) out.push_back(fmt::format("{0} {1} has a non-positive size", what, i));
    }
  };
  checkBoxes(Walls, "wall");
  checkBoxes(FireZones, "fire zone");
  return out;
}

}  // namespace nav
