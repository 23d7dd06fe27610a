#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "NavTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/NavMeshBuilder.h"

using engine::Vector3;
using nav::MapPlacement;
using nav::NavMeshBuilder;

namespace {

class NavMeshTest : public NavTest {};

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(NavMeshTest, BuiltInWorldSpaceAfterThePlacementYaw) {
  // A wall along the local x axis; after the -45 degree placement it runs diagonally in the world.
  auto map = Map(20, {{0, 0, 16, 1}});
  MapPlacement placement = MapPlacement::MatchSpawn();
  auto mesh = NavMeshBuilder::Build(map, placement);
  ASSERT_TRUE(mesh);
  // A point in the wall's middle (local origin) is pushed off the wall onto the ground beside it.
  Vector3 out;
  ASSERT_TRUE(mesh->NearestPoint(placement.ToWorld({4, 0, 0}), out));
  Vector3 local = placement.Rotation().Inverse() * (out - placement.Position);
  EXPECT_NEAR(local.x, 4, 0.3f);
  EXPECT_GE(std::fabs(local.z), 0.5f + 0.35f);  // half the wall plus most of the agent radius
  // A point on open ground maps to itself.
  Vector3 open = placement.ToWorld({3, 0, 5});
  ASSERT_TRUE(mesh->NearestPoint(open, out));
  EXPECT_LT(Flat(out, open), 0.05f);
  // Unturned, the same local point lands elsewhere: the mesh really is turned.
  auto straight = NavMeshBuilder::Build(map, MapPlacement{});
  ASSERT_TRUE(straight->NearestPoint(placement.ToWorld({4, 0, 0}), out));
  EXPECT_LT(Flat(out, placement.ToWorld({4, 0, 0})), 0.05f);
}

TEST_F(NavMeshTest, WallTopsAreNotWalkable) {
  auto mesh = NavMeshBuilder::Build(Map(20, {{0, 0, 6, 6}}), MapPlacement{});
  ASSERT_TRUE(mesh);
  Vector3 out;
  // Above the middle of a 6x6 block: the nearest ground is beside the block, not on its top.
  ASSERT_TRUE(mesh->NearestPoint({0, 2, 0}, out));
  EXPECT_LT(out.y, 0.5f);
  EXPECT_GE(std::max(std::fabs(out.x), std::fabs(out.z)), 3.0f);
  EXPECT_EQ(mesh->ComponentCount(), 1);
}

TEST_F(NavMeshTest, PathGoesAroundAWall) {
  // A wall across the middle with a way round at its +x end.
  auto mesh = NavMeshBuilder::Build(Map(20, {{-2, 0, 16, 1}}), MapPlacement{});
  ASSERT_TRUE(mesh);
  std::vector<Vector3> corners;
  bool partial = true;
  ASSERT_TRUE(mesh->FindPath({-4, 0, -5}, {-4, 0, 5}, corners, &partial));
  EXPECT_FALSE(partial);
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Flat(corners.back(), {-4, 0, 5}), 0.05f);
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
  EXPECT_GT(length, 10 + 4);  // the straight line is 10; the detour passes x = 6
  bool passesEnd = false;
  for (auto& c : corners) passesEnd |= c.x > 5.5f;
  EXPECT_TRUE(passesEnd);
}

struct GapCase {
  const char* Name;
  float WallLength;  // the wall runs along x from the -x edge
  int Components;
  bool Reachable;
};

TEST_F(NavMeshTest, ReachabilityAcrossAWallGap) {
  const GapCase cases[] = {
      {"closed", 20, 2, false},
      {"gap narrower than an agent", 19.6f, 2, false},
      {"gap of three metres", 17, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    float centerX = -10 + c.WallLength / 2;
    auto mesh = NavMeshBuilder::Build(Map(20, {{centerX, 0, c.WallLength, 1}}), MapPlacement::MatchSpawn());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->ComponentCount(), c.Components);
    MapPlacement p = MapPlacement::MatchSpawn();
    Vector3 a = p.ToWorld({-5, 0, -5}), b = p.ToWorld({-5, 0, 5});
    EXPECT_EQ(mesh->IsReachable(a, b, 0.5f), c.Reachable);
    EXPECT_EQ(mesh->IsReachable(b, a, 0.5f), c.Reachable);
    EXPECT_EQ(mesh->ComponentOf(a) == mesh->ComponentOf(b), c.Reachable);
    // Always reachable on one's own side.
    EXPECT_TRUE(mesh->IsReachable(a, p.ToWorld({-3, 0, -4}), 0.5f));
  }
}

TEST_F(NavMeshTest, ReachabilityThresholdAndHeight) {
  auto mesh = NavMeshBuilder::Build(Map(20, {{0, 0, 4, 4}}), MapPlacement{});
  ASSERT_TRUE(mesh);
  Vector3 from{-6, 0, -6};
  // A pickup floating 0.5 above the ground still counts as reachable: the test is on the plane.
  EXPECT_TRUE(mesh->IsReachable(from, {6, 0.5f, 6}, 0.5f));
  // Inside the block the nearest ground is more than the threshold away.
  EXPECT_FALSE(mesh->IsReachable(from, {0, 0, 0}, 0.5f));
  EXPECT_TRUE(mesh->IsReachable(from, {0, 0, 0}, 3.0f));
  // Off the floor altogether.
  EXPECT_FALSE(mesh->IsReachable(from, {30, 0, 0}, 0.5f));
  EXPECT_FALSE(mesh->IsReachable(from, {6, 0, 6}, 0));
}

TEST_F(NavMeshTest, NearestPointInComponentStaysInTheStartArea) {
  // Two closed halves.
  auto mesh = NavMeshBuilder::Build(Map(20, {{0, 0, 20, 1}}), MapPlacement{});
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->ComponentCount(), 2);
  int south = mesh->ComponentOf({0, 0, -5});
  int north = mesh->ComponentOf({0, 0, 5});
  ASSERT_NE(south, north);
  Vector3 out;
  // From the north target, the nearest point of the south half lies at the wall's south side.
  ASSERT_TRUE(mesh->NearestPointInComponent({2, 0, 6}, south, out));
  EXPECT_EQ(mesh->ComponentOf(out), south);
  EXPECT_NEAR(out.x, 2, 0.3f);
  EXPECT_LT(out.z, -0.5f);
  EXPECT_GT(out.z, -1.5f);
  EXPECT_FALSE(mesh->NearestPointInComponent({2, 0, 6}, 7, out));
  // The same from a start point: the target's own half does not count.
  ASSERT_TRUE(mesh->NearestPointReachableFrom({-4, 0, -5}, {2, 0, 6}, out));
  EXPECT_EQ(mesh->ComponentOf(out), south);
  ASSERT_TRUE(mesh->NearestPointReachableFrom({-4, 0, 5}, {2, 0, 6}, out));
  EXPECT_LT(Flat(out, {2, 0, 6}), 0.05f);
}

TEST_F(NavMeshTest, ScanRescanAndFailedBuild) {
  engine::LogCapture log;
  EXPECT_FALSE(nav::Navigation::Rescan());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rescan without a scanned map"));
  ASSERT_TRUE(nav::Navigation::Scan(Map(20, {}), MapPlacement::MatchSpawn()));
  auto* agent = Agent({1, 0, 1});
  EXPECT_TRUE(agent->IsOnMesh());
  nav::NavMesh* first = nav::Navigation::Mesh();
  ASSERT_TRUE(nav::Navigation::Rescan());
  EXPECT_NE(nav::Navigation::Mesh(), first);
  EXPECT_TRUE(agent->IsOnMesh());
  // A map with no floor does not replace the working mesh.
  nav::MapGeometry empty;
  empty.FloorSize = {0, 0};
  nav::NavMesh* kept = nav::Navigation::Mesh();
  EXPECT_FALSE(nav::Navigation::Scan(empty, MapPlacement{}));
  EXPECT_EQ(nav::Navigation::Mesh(), kept);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no navmesh for map"));
}

}  // namespace

namespace {

// Nearest points asked again and again, more distinct points than the mesh keeps answers for, give
// the answers a mesh that never saw the point gives, bit for bit; a point off every number (which
// the widening search never bounded) is refused at once.
TEST_F(NavMeshTest, NearestPointAnswersDoNotDependOnWhatWasAskedBefore) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* Name;
    Vector3 At;
    bool Found;
  } rows[] = {
      {"open ground", {3, 0, 5}, true},          {"in the wall", {0, 0, 0}, true},
      {"above the wall", {2, 3, 0}, true},       {"beside the wall", {0, 0, 1.2f}, true},
      {"far off the map", {60, 0, -45}, true},   {"below the floor", {-4, -6, 2}, true},
      {"corner", {9.5f, 0, 9.5f}, true},         {"minus zero", {-0.0f, 0, 5}, true},
      {"other corner", {-9.5f, 0, -9.5f}, true}, {"near the wall end", {8.4f, 0, 0.2f}, true},
      {"not a number", {nan, 0, 1}, false},      {"infinite", {inf, 0, -inf}, false},
  };
  auto map = Map(20, {{0, 0, 16, 1}});
  auto asked = NavMeshBuilder::Build(map, MapPlacement{});
  ASSERT_TRUE(asked);
  // Three rounds over twelve points: the later rounds find the early answers gone and ask again,
  // repeats in a row find them kept.
  std::vector<std::pair<Vector3, uint32_t>> first;
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < std::size(rows); ++i)
      for (int repeat = 0; repeat < 2; ++repeat) {
        Vector3 out{-1, -1, -1};
        uint32_t ref = 7;
        const bool found = asked->NearestPoint(rows[i].At, out, &ref);
        EXPECT_EQ(found, rows[i].Found) << rows[i].Name;
        if (round == 0 && repeat == 0) {
          first.emplace_back(out, ref);
          continue;
        }
        EXPECT_TRUE(engine::Transform::Same(out, first[i].first)) << rows[i].Name << " round " << round;
        EXPECT_EQ(ref, first[i].second) << rows[i].Name;
      }
  // Each point once, in the other order, on a mesh of its own.
  for (size_t i = std::size(rows); i-- > 0;) {
    auto fresh = NavMeshBuilder::Build(map, MapPlacement{});
    Vector3 out{-1, -1, -1};
    uint32_t ref = 7;
    EXPECT_EQ(fresh->NearestPoint(rows[i].At, out, &ref), rows[i].Found) << rows[i].Name;
    EXPECT_TRUE(engine::Transform::Same(out, first[i].first)) << rows[i].Name;
    EXPECT_EQ(ref, first[i].second) << rows[i].Name;
    EXPECT_EQ(fresh->ComponentOf(rows[i].At) >= 0, rows[i].Found) << rows[i].Name;
  }
}

}  // namespace
