// Every authored map loads, builds its navmesh where the match puts it, and lets a hero walk from
// its first spawn point to every point the match uses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "tests/support/TestNames.h"

namespace {

using engine::Vector3;
using nav::MapGeometry;
using nav::MapPlacement;

// One row of the table the test checks a loaded map against. The flags are filled by position and
// default to false, so the Arena row writes out false for CoopPoints to get to SurviveRings.
struct MapCase {
  const char* Name;
  std::set<std::string> AreaKinds;  // the kinds the map's modes run
  bool CoopPoints = false;          // tactical points, three boosters and their centre
  bool SurviveRings = false;        // the heal-area ring and the ring round the hero
};

// The check goes from the map's areas to AreaKinds, so a map that gains an area of a new kind
// needs that kind added to its row.
const MapCase kMaps[] = {
    {"Meadow", {"ContinuousEnemySpawnArea", "ContKillEnemySpawnArea"}},
    {"Canyon", {"ContinuousEnemySpawnArea", "ContKillEnemySpawnArea"}},
    {"Ruins", {"ContinuousEnemySpawnArea", "ContKillEnemySpawnArea"}},
    {"Fortress", {"ClearAllAreasEnemySpawnArea"}, true},
    {"Arena", {"SurvivorEnemySpawnArea", "SurvivorContSpawnArea"}, false, true},
    {"Training", {"TryEnemySpawnArea", "ContinuousEnemySpawnArea"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the map's name instead of the
// bytes of the struct.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.Name; }

// Enemy spawn points scatter their enemy up to 0.35 on each axis.
constexpr float kScatter = 0.35f;
constexpr float kReach = 0.5f;

class MapContentTest : public ::testing::TestWithParam<MapCase> {
 protected:
  // The engine's state is shared by the whole process, so each map starts from a reset and leaves
  // one behind. The content path has to be set before the test body, because the map is loaded by
  // name alone.
  void SetUp() override {
    engine::Engine::Reset();
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  }
  void TearDown() override { engine::Engine::Reset(); }
};

// A point in the map's own coordinates with the label a failure prints. It is turned into a world
// position only in the last loop of the test.
struct Named {
  std::string What;
  Vector3 Local;
};

// Spreads the points evenly over a level circle at the centre's height. With 32 points the step is
// 11.25 degrees: #0 lies at +radius on x and #8 at +radius on z. At radius 10, neighbours are
// about 1.96 apart.
std::vector<Named> Ring(const std::string& what, const Vector3& center, float radius, int count) {
  std::vector<Named> out;
  for (int i = 0; i < count; ++i) {
    float a = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
    out.push_back({what + " r" + std::to_string(radius) + " #" + std::to_string(i),
                   center + Vector3{radius * std::cos(a), 0, radius * std::sin(a)}});
  }
  return out;
}

TEST_P(MapContentTest, LoadsAndEveryPointIsReachableFromTheFirstSpawnPoint) {
  const MapCase& c = GetParam();
  // Created before the load so that messages logged while reading the map are counted below.
  engine::LogCapture log;
  auto loaded = MapGeometry::Load(c.Name);
  ASSERT_TRUE(loaded) << c.Name;
  const MapGeometry& map = *loaded;
  EXPECT_EQ(map.MapName, c.Name);
  EXPECT_TRUE(map.Problems().empty());
  EXPECT_EQ(log.Count("Map "), 0) << "the map file has members of the wrong form";
  // This stops the test instead of only recording a failure, because HeroSpawnPoints[0] is the
  // start of every query below.
  ASSERT_GE(map.HeroSpawnPoints.size(), 4u);
  ASSERT_FALSE(map.SpawnAreas.empty());
  EXPECT_FALSE(map.BossPoints.empty());
  for (const auto& a : map.SpawnAreas) {
    EXPECT_EQ(c.AreaKinds.count(a.Kind), 1u) << a.Name << " is a " << a.Kind;
    EXPECT_FALSE(a.SpawnPoints.empty()) << a.Name;
    EXPECT_FALSE(a.Waves.empty()) << a.Name;
  }

  std::vector<Named> points;
  for (size_t i = 0; i < map.HeroSpawnPoints.size(); ++i)
    points.push_back({"hero spawn " + std::to_string(i), map.HeroSpawnPoints[i]});
  // Each spawn point becomes nine: its centre and the offsets of 0.35 around it. A corner lies
  // about 0.495 from the centre.
  for (const auto& a : map.SpawnAreas)
    for (size_t i = 0; i < a.SpawnPoints.size(); ++i)
      for (float dx : {-kScatter, 0.0f, kScatter})
        for (float dz : {-kScatter, 0.0f, kScatter})
          points.push_back({a.Name + " point " + std::to_string(i), a.SpawnPoints[i] + Vector3{dx, 0, dz}});
  for (size_t i = 0; i < map.BossPoints.size(); ++i) points.push_back({"boss " + std::to_string(i), map.BossPoints[i]});
  for (size_t i = 0; i < map.TreasurePoints.size(); ++i)
    points.push_back({"treasure " + std::to_string(i), map.TreasurePoints[i]});
  for (size_t i = 0; i < map.TacticalPoints.size(); ++i)
    points.push_back({"tactical " + std::to_string(i), map.TacticalPoints[i]});
  for (size_t i = 0; i < map.BoosterPoints.size(); ++i)
    points.push_back({"booster " + map.BoosterPoints[i].Type, map.BoosterPoints[i].Position});

  if (c.CoopPoints) {
    EXPECT_FALSE(map.TacticalPoints.empty());
    // The set alone would hide a repeated type. Three boosters and three different types together
    // mean one of each.
    ASSERT_EQ(map.BoosterPoints.size(), 3u);
    std::set<std::string> types;
    for (const auto& b : map.BoosterPoints) types.insert(b.Type);
    EXPECT_EQ(types, (std::set<std::string>{"Level", "Heal", "Coin"}));
    points.push_back({"booster centre", map.BoosterCentre});
  }
  if (c.SurviveRings) {
    // The heal area turns up anywhere 3 to 10 from its centre; enemies come 5 from the hero.
    EXPECT_EQ(map.HealAreaCentre, Vector3{});
    EXPECT_FALSE(map.FireZones.empty());
    for (float r : {3.0f, 5.0f, 7.5f, 10.0f})
      for (auto& p : Ring("heal ring", map.HealAreaCentre, r, 32)) points.push_back(p);
    for (size_t i = 0; i < map.HeroSpawnPoints.size(); ++i)
      for (auto& p : Ring("survivor ring of spawn " + std::to_string(i), map.HeroSpawnPoints[i], 5, 32))
        points.push_back(p);
  }

  // The mesh and the points must go through the same placement, or the queries would ask about
  // positions the mesh was not built for.
  MapPlacement placement = MapPlacement::MatchSpawn();
  auto mesh = nav::NavMeshBuilder::Build(map, placement);
  ASSERT_TRUE(mesh);
  const Vector3 start = placement.ToWorld(map.HeroSpawnPoints[0]);
  for (const Named& p : points) {
    Vector3 world = placement.ToWorld(p.Local);
    // Reaching a point does not prove the way back, so each pair is asked in both directions.
    // EXPECT keeps the loop going, so one run lists every point that fails.
    EXPECT_TRUE(mesh->IsReachable(start, world, kReach)) << c.Name << ": " << p.What << " cannot be reached";
    EXPECT_TRUE(mesh->IsReachable(world, start, kReach)) << c.Name << ": the start cannot be reached from " << p.What;
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapContentTest, ::testing::ValuesIn(kMaps), testsupport::RowName());

}  // namespace
