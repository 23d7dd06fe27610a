/*
 * Checks that a MapGeometry survives a trip through JSON, tolerates bad members, reports unusable
 * values and loads by name. Three tests work in memory; the last writes files below the fixture's
 * temporary _dir, which NavTest deletes afterwards. Parsing and judging are separate steps:
 * FromJsonText logs and repairs what it can, Problems() lists what a parsed map still lacks, and
 * Load returns nothing when the name, the file or the JSON is unusable.
 */
#include <fstream>

#include "NavTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"

using engine::Vector3;
using nav::MapGeometry;

namespace {

class MapGeometryTest : public NavTest {};

TEST_F(MapGeometryTest, RoundTripsThroughJson) {
  MapGeometry m;
  m.MapName = "Sample";
  m.FloorSize = {30, 20};
  m.Walls.push_back({{1, 1, 2}, {3, 2, 1}, 15});
  m.HeroSpawnPoints = {{1, 0, 1}, {2, 0, 2}};
  MapGeometry::SpawnArea area;
  area.Name = "North";
  area.Kind = "ContinuousEnemySpawnArea";
  area.SpawnAreaType = "TryMode";
  area.Waves = "NorthWaves";
  area.ReadytOnGameStart = false;
  area.Position = {0, 0, 8};
  area.SpawnPoints = {{1, 0, 8}, {-1, 0, 8}};
  m.SpawnAreas.push_back(area);
  m.TacticalPoints = {{3, 0, 3}};
  m.BossPoints = {{0, 0, 5}};
  m.TreasurePoints = {{4, 0, -4}};
  m.BoosterPoints = {{"Heal", {5, 0, 5}}};
  m.BoosterCentre = {5, 0, 4};
  m.HealAreaCentre = {0.5f, 0, 0};
  m.FireZones.push_back({{0, 0, -9}, {30, 2, 2}, 0});
  m.MapLight = {{0.9f, 0.8f, 0.7f, 1}, 1.2f};

  auto back = MapGeometry::FromJsonText(m.ToJson().dump(), "Sample");
  ASSERT_TRUE(back);
  // Comparing JSON with JSON would miss a member that ToJson leaves out on both sides, so the next
  // checks read some fields from the struct itself.
  EXPECT_EQ(back->ToJson(), m.ToJson());
  EXPECT_EQ(back->SpawnAreas[0].SpawnPoints[1], (Vector3{-1, 0, 8}));
  EXPECT_FALSE(back->SpawnAreas[0].ReadytOnGameStart);
  EXPECT_FLOAT_EQ(back->Walls[0].Yaw, 15);
  EXPECT_TRUE(back->Problems().empty());
}

TEST_F(MapGeometryTest, BadMembersKeepDefaultsAndAreLogged) {
  engine::LogCapture log;
  // Nearly every member fails in its own way: wrong type, half-valid vector, stray list item,
  // empty list, object instead of list, unknown name.
  auto m = MapGeometry::FromJsonText(R"({
    "MapName": 5,
    "FloorSize": {"x": "wide", "z": 12},
    "Walls": [{"Center": {"x": 1}, "Size": {"x": 2, "y": 2, "z": 2}}, 7],
    "HeroSpawnPoints": [{"x": 1, "y": 0, "z": 1}, "nowhere"],
    "SpawnAreas": [{"Name": "Empty", "SpawnPoints": []}],
    "TacticalPoints": {"x": 1},
    "Unknown": true
  })",
                                     "Broken");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->MapName, "");
  EXPECT_FLOAT_EQ(m->FloorSize.x, 40);
  // The floor size is two-dimensional, so the JSON "z" of 12 lands in y, while the unusable "x"
  // leaves the default 40.
  EXPECT_FLOAT_EQ(m->FloorSize.y, 12);
  // The bare 7 is dropped from the walls, but the bad hero point below stays as a zero vector, so
  // that list still counts two.
  ASSERT_EQ(m->Walls.size(), 1u);
  EXPECT_EQ(m->Walls[0].Center, (Vector3{1, 0, 0}));
  ASSERT_EQ(m->HeroSpawnPoints.size(), 2u);
  EXPECT_EQ(m->HeroSpawnPoints[1], Vector3{});
  EXPECT_TRUE(m->TacticalPoints.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Broken: 'MapName' is not text"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'TacticalPoints' is not a list"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "spawn area 0 ('Empty') has no spawn points"));
}

TEST_F(MapGeometryTest, ProblemsNameWhatBreaksTheMatchCode) {
  MapGeometry m;
  m.FloorSize = {0, 10};
  m.Walls.push_back({{0, 1, 0}, {0, 2, 1}, 0});
  auto problems = m.Problems();
  // The count is asserted before indexing. The order is fixed too: floor, spawn points, then walls
  // by index. One zero side is enough for either size to be reported.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "the floor size is not positive");
  EXPECT_EQ(problems[1], "no hero spawn points");
  EXPECT_EQ(problems[2], "wall 0 has a non-positive size");
}

TEST_F(MapGeometryTest, LoadAcceptsOnlyPlainMapNames) {
  std::filesystem::create_directories(_dir / "content" / "maps");
  engine::Application::SetContentPath(_dir / "content");
  MapGeometry m;
  m.MapName = "Here";
  m.HeroSpawnPoints = {{0, 0, 0}};
  {
    std::ofstream(_dir / "content" / "maps" / "Here.json") << m.ToJson().dump();
    // A valid map one level above maps, exactly where "../secret" would lead, so the refusal below
    // must come from the name and not from a missing file.
    std::ofstream(_dir / "content" / "secret.json") << m.ToJson().dump();
    std::ofstream(_dir / "content" / "maps" / "Bad.json") << "{ not json";
  }
  engine::LogCapture log;
  auto here = MapGeometry::Load("Here");
  ASSERT_TRUE(here);
  EXPECT_EQ(here->MapName, "Here");
  EXPECT_FALSE(MapGeometry::Load("../secret"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a plain map name"));
  EXPECT_FALSE(MapGeometry::Load("Missing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not found"));
  EXPECT_FALSE(MapGeometry::Load("Bad"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Map Bad is not a JSON object"));
  EXPECT_FALSE(MapGeometry::IsValidMapName(""));
  EXPECT_FALSE(MapGeometry::IsValidMapName("a/b"));
  EXPECT_TRUE(MapGeometry::IsValidMapName("Ruins_2-b"));
}

}  // namespace
